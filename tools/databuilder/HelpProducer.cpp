// SPDX-License-Identifier: GPL-3.0-or-later
// The help page for parents and teachers: content/help/Zozoziv4.html, copied next to
// the title's data with the pictures it shows, made from the title's own art.

#include <regex>
#include <set>
#include <stdexcept>

#include "platform/files/Files.h"
#include "tools/databuilder/HelpPictures.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/sound/SoundTables.h"

namespace databuilder {

namespace {

constexpr const char* kHelpPage = "Zozoziv4.html";

// The page stays self-contained: every picture it shows is one the builder makes.
void CheckPictures(const std::string& page, const std::vector<HelpPicture>& pictures) {
    std::set<std::string> made;
    for (const HelpPicture& p : pictures) made.insert(p.file);
    const std::regex source(R"re(<img[^>]*\ssrc="([^"]*)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), source); it != std::sregex_iterator(); ++it) {
        if (!made.count((*it)[1].str())) {
            throw std::runtime_error(std::string("help/") + kHelpPage + " shows a picture the builder does not make: " +
                                     (*it)[1].str());
        }
    }
}

}  // namespace

void WriteHelpFile(BuildContext& context) {
    const std::string page = ReadTextFile(context.ContentPath(std::string("help/") + kHelpPage));
    const auto pictures = MakeHelpPictures(context.ContentPath("art/"));
    CheckPictures(page, pictures);
    for (const HelpPicture& p : pictures) WritePngFile(context.OutputPath(p.file), p.image);
    const std::vector<uint8_t> bytes(page.begin(), page.end());
    if (!platform::WriteWholeFile(context.OutputPath(kHelpPage), bytes)) {
        throw std::runtime_error("cannot write " + context.OutputPath(kHelpPage));
    }
}

}  // namespace databuilder
