// SPDX-License-Identifier: GPL-3.0-or-later
// sound: an "SND" item decoded to a WAV file, as the title would play it.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/WavFile.h"
#include "platform/files/Files.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sound/SndDecoder.h"
#include "tools/restool/Commands.h"

namespace restool {

// Takes FILE NUMBER OUT. The sign of NUMBER only chooses backwards playback, and its magnitude is
// the SND item looked up. It decodes the item, writes the WAV file and prints a one-line summary;
// it returns 2 on a usage error, 1 on any other failure and 0 on success.
int Sound(Args args) {
    int number = 0;
    if (args.size() != 3) return UsageError("sound");
    const std::string& text = args[1];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must parse, and it must be nonzero and within ±65535. "-300" passes: SND 300
    // is looked up and then reversed. "12x" fails because the parse stops before the end, and "0"
    // fails because zero has no sign to carry.
    if (ec != std::errc() || end != text.data() + text.size() || number == 0 || std::abs(number) > 0xFFFF) {
        return UsageError("sound");
    }
    CResMgr files;
    if (!files.Open(args[0])) {
        std::fprintf(stderr, "restool: %s: %s\n", args[0].c_str(), DescribeResOpenError(files.LastOpenError()));
        return 1;
    }
    ResEntry* entry = files.Find(tags::SND, std::abs(number));
    if (!entry) {
        std::fprintf(stderr, "restool: %s: no item SND %d\n", args[0].c_str(), std::abs(number));
        return 1;
    }
    // An external file reference is looked up beside the resource file.
    std::string folder = args[0].substr(0, args[0].find_last_of('/') + 1);
    if (folder.empty()) folder = "./";
    ResItemSndReader reader(files, *entry);
    // It starts as Raw so the failure message below always has an encoding to name.
    SndEncoding encoding = SndEncoding::Raw;
    auto blocks = DecodeSnd(reader, folder, &encoding);
    if (!blocks) {
        std::fprintf(stderr, "restool: %s: SND %d (%s) cannot be decoded\n", args[0].c_str(), std::abs(number),
                     DescribeSndEncoding(encoding));
        return 1;
    }
    // Blocks are reversed before they are joined into one sample run.
    if (number < 0) ReverseSamples(*blocks);
    auto samples = Flatten(*blocks);
    if (!platform::WriteWholeFile(args[2], base::MakeWav8Mono(samples, 11025))) {
        std::fprintf(stderr, "restool: %s: cannot write\n", args[2].c_str());
        return 1;
    }
    std::printf("SND %d: %s, %zu samples in %zu blocks%s\n", std::abs(number), DescribeSndEncoding(encoding),
                samples.size(), blocks->size(), number < 0 ? ", reversed" : "");
    return 0;
}

}  // namespace restool
