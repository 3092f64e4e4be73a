#include "tools/databuilder/sound/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace databuilder {

namespace {

// Exit codes of the child that speaks one line.
constexpr int kNoLibrary = 3;
constexpr int kNoVoice = 4;
constexpr int kNoSpeech = 5;

// The synthesiser's callback: every call's event list (even an empty one) carries
// the line being made as its user data.
int Collect(short* wav, int count, espeak_EVENT* events) {
    auto* line = events ? static_cast<SpokenLine*>(events->user_data) : nullptr;
    if (!line) return 1;
    if (wav) {
        for (int i = 0; i < count; ++i) line->samples.push_back(static_cast<float>(wav[i]) / 32768.0f);
    }
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_PHONEME) continue;
        char name[sizeof(e->id.string) + 1] = {};
        std::memcpy(name, e->id.string, sizeof(e->id.string));
        line->phonemes.push_back({e->audio_position, name});
    }
    return 0;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

template <typename T>
bool WriteValue(int fd, const T& value) {
    return WriteAll(fd, &value, sizeof value);
}

// In the child: speak, send the line down the pipe, answer the exit code.
int SpeakInChild(int fd, const std::string& words, const VoiceSettings& voice) {
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                       espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return kNoLibrary;
    espeak_SetSynthCallback(Collect);
    if (espeak_SetVoiceByName(voice.voice.c_str()) != EE_OK) return kNoVoice;
    for (auto [parameter, value] : {std::pair{espeakRATE, voice.rate}, std::pair{espeakPITCH, voice.pitch},
                                    std::pair{espeakRANGE, voice.range}}) {
        if (espeak_SetParameter(parameter, value, 0) != EE_OK) return kNoVoice;
    }
    SpokenLine line;
    if (espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &line) !=
        EE_OK) {
        return kNoSpeech;
    }
    bool ok = WriteValue(fd, rate) && WriteValue(fd, line.samples.size()) &&
              WriteAll(fd, line.samples.data(), line.samples.size() * sizeof(float)) &&
              WriteValue(fd, line.phonemes.size());
    for (const PhonemeEvent& p : line.phonemes) {
        ok = ok && WriteValue(fd, p.timeMs) && WriteValue(fd, p.name.size()) && WriteAll(fd, p.name.data(), p.name.size());
    }
    return ok ? 0 : kNoSpeech;
}

// Reads what the child sent; false when it is short or malformed.
class PipeReader {
public:
    explicit PipeReader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Read(T& out) {
        return ReadBytes(&out, sizeof out);
    }
    bool ReadBytes(void* out, size_t size) {
        if (size > bytes_.size() - at_) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    size_t Left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

bool ParseLine(const std::string& bytes, SpokenLine& line) {
    PipeReader in(bytes);
    size_t samples = 0, phonemes = 0;
    if (!in.Read(line.sampleRate) || !in.Read(samples) || samples > in.Left() / sizeof(float)) return false;
    line.samples.resize(samples);
    if (!in.ReadBytes(line.samples.data(), samples * sizeof(float)) || !in.Read(phonemes)) return false;
    for (size_t i = 0; i < phonemes; ++i) {
        PhonemeEvent p;
        size_t length = 0;
        if (!in.Read(p.timeMs) || !in.Read(length) || length > 16) return false;
        p.name.resize(length);
        if (!in.ReadBytes(p.name.data(), length)) return false;
        line.phonemes.push_back(std::move(p));
    }
    return in.AtEnd();
}

std::string ReadUntilClosed(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::string Failure(int code, const std::string& words, const VoiceSettings& voice) {
    switch (code) {
        case kNoLibrary: return "espeak-ng could not start (is espeak-ng-data installed?)";
        case kNoVoice: return "espeak-ng has no voice \"" + voice.voice + "\" (or refused its settings)";
        default: return "espeak-ng could not speak \"" + words + "\"";
    }
}

}  // namespace

SpokenLine SpeechSynth::Speak(const std::string& words, const VoiceSettings& voice) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot start the speech synthesiser: no pipe");
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("cannot start the speech synthesiser: no process");
    }
    if (child == 0) {
        close(fds[0]);
        const int code = SpeakInChild(fds[1], words, voice);
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    std::string bytes = ReadUntilClosed(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : kNoSpeech;
    SpokenLine line;
    if (code != 0) throw std::runtime_error(Failure(code, words, voice));
    if (!ParseLine(bytes, line)) throw std::runtime_error(Failure(kNoSpeech, words, voice));
    return line;
}

}  // namespace databuilder
