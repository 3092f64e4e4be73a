// Arbitrary bytes as a preference file: decoding, and loading and saving through the
// engine.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/MarbleknotTitle.h"
#include "platform/Files.h"
#include "engine/Preferences.h"
#include "platform/Platform.h"
#include "resources/PrefsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kGeneralPrefsSize) {
        GeneralPrefs once = DecodeGeneralPrefs({data, size});
        auto bytes = EncodeGeneralPrefs(once);
        if (!(DecodeGeneralPrefs(bytes) == once)) std::abort();
    }
    static const std::string folder = [] {
        std::string f = "/tmp/prefs_fuzz." + std::to_string(::getpid()) + "/";
        ::mkdir(f.c_str(), 0700);
        return f;
    }();
    if (!platform::WriteWholeFile(folder + "Zozoziv.PRF", {data, size})) return 0;
    static auto headless = platform::MakeHeadlessPlatform();
    CMarbleknotTitle title(headless->platform, "");
    title.install.exeDirectory = folder;
    bool loaded = LoadPreferences(title);
    if (loaded != (size >= kGeneralPrefsSize + TitlePrefs::kSize)) std::abort();
    // The access switches reach the engine as their bits say; turning one over and
    // back leaves the whole block as it was.
    title.ApplyStartupPrefs();
    const uint8_t access = title.titlePrefs.bytes[TitlePrefs::kAccessOffset];
    if (title.preferences.captions != ((access & 1) != 0)) std::abort();
    if (title.preferences.speakEachChoice != ((access & 2) != 0)) std::abort();
    TitlePrefs turned = title.titlePrefs;
    turned.SetCaptions(!turned.Captions());
    turned.SetSpeakEachChoice(!turned.SpeakEachChoice());
    turned.SetCaptions(!turned.Captions());
    turned.SetSpeakEachChoice(!turned.SpeakEachChoice());
    if (!(turned == title.titlePrefs)) std::abort();
    if (!SavePreferences(title)) std::abort();
    GeneralPrefs saved = title.preferences.prefs;
    TitlePrefs savedTitle = title.titlePrefs;
    ResetGeneralPrefs(title);
    if (!LoadPreferences(title) || !(title.preferences.prefs == saved) || !(title.titlePrefs == savedTitle)) std::abort();
    return 0;
}
