// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fonwriter/TitleFonts.h"

#include <filesystem>

#include "text/FontTable.h"
#include "tools/fonwriter/FntWriter.h"
#include "tools/fonwriter/FonWriter.h"
#include "tools/fonwriter/GlyphRenderer.h"

namespace fonwriter {
namespace {

// One candidate source family and the file name of each of its styles.
struct Family {
    const char* name;
    const char* folder;  // under a font folder
    const char* files[4];  // regular, bold, italic, bold italic
    // The notice each face carries (a face's copyright field holds 59 letters): the
    // glyphs' owner and licence. The faces and the file are named by the title alone,
    // never by the family: both licences keep the family's name for the original.
    const char* notice;
};

// Listed in order of preference: FindSourceFonts takes the first family whose regular file exists,
// so Andika wins whenever both are installed.
constexpr Family kFamilies[] = {
    {"Andika",
     "truetype/andika",
     {"Andika-Regular.ttf", "Andika-Bold.ttf", "Andika-Italic.ttf", "Andika-BoldItalic.ttf"},
     "Glyphs (c) SIL International, SIL Open Font License 1.1"},
    {"DejaVu Sans",
     "truetype/dejavu",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
     "Glyphs (c) Bitstream, Inc., Bitstream Vera Fonts licence"},
};

// Empty when the path is not a regular file; For and FindSourceFonts read an empty path as an
// absent style.
std::string Existing(const std::string& path) { return std::filesystem::is_regular_file(path) ? path : std::string(); }

}  // namespace

const std::string& SourceFonts::For(int weight, bool slanted) const {
    // Weights from 600 up count as bold, whatever the exact value.
    const std::string& wanted = weight >= 600 ? (slanted ? boldItalic : bold) : (slanted ? italic : regular);
    // A missing style falls back to regular, never to another style: weight 700 slanted with no
    // bold italic file uses the regular file, not the bold one.
    return wanted.empty() ? regular : wanted;
}

std::optional<SourceFonts> FindSourceFonts(const std::vector<std::string>& fontDirs) {
    std::vector<std::string> dirs = fontDirs;
    // With no folders given, the usual system and local font folders are searched.
    if (dirs.empty()) dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // Families form the outer loop so preference beats folder order; within a family the first
    // folder holding the regular file wins, and its other styles come only from that folder.
    for (const Family& family : kFamilies) {
        for (const std::string& dir : dirs) {
            std::string base = dir + "/" + family.folder + "/";
            SourceFonts found{family.name,
                              Existing(base + family.files[0]),
                              Existing(base + family.files[1]),
                              Existing(base + family.files[2]),
                              Existing(base + family.files[3]),
                              family.notice};
            // Only the regular file is required; the other styles may stay empty.
            if (!found.regular.empty()) return found;
        }
    }
    return std::nullopt;
}

// Renders one face per font table entry, in table order, and stops at the first face that cannot
// be rendered or encoded, passing the callee's reason through error.
std::optional<std::vector<uint8_t>> BuildTitleFontFile(const SourceFonts& sources, std::string* error) {
    FonContents contents;
    contents.moduleName = "QORNFNT1";
    contents.description = "Marbleknot title fonts";
    for (const TitleFont& entry : kTitleFonts) {
        FaceRequest request;
        request.faceName = std::string(entry.face);
        request.height = entry.height;
        request.weight = entry.weight;
        request.italic = entry.italic;
        request.copyright = sources.notice;
        // Each entry is drawn from the style file that For picks for its weight and slant.
        auto face = RenderBitmapFace(sources.For(entry.weight, entry.italic), request, error);
        if (!face) return std::nullopt;
        auto fnt = MakeFnt(*face, error);
        if (!fnt) return std::nullopt;
        contents.fonts.push_back(std::move(*fnt));
    }
    return MakeFon(contents, error);
}

}  // namespace fonwriter
