// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts and text: the title's font file added for the run, fonts made from a
// logical description, text measured and drawn in black into one-bit bitmaps.
//
// Called on the user-interface thread only: the engine adds the title's font file
// in EngineInit and removes it in EngineShutdown; text objects make fonts, measure
// and draw while they lay out, render and answer clicks, in between. Fonts stay
// valid after their file is removed, until the last holder lets them go.
//
// There is one implementation, FreeType with fontconfig (platform/fonts/FreeTypeFonts.h).
// It needs no display, so the headless platform uses it too: tests render exactly
// what the desktop title shows.

#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts/MonoBitmap.h"

namespace platform {

struct LogicalFont {
    std::string face;   // face name, compared without regard to case
    int height = 0;     // cell height in pixels
    int width = 0;      // average character width; bitmap faces come at their own width
    int weight = 400;
    bool italic = false;
};

struct FontMetrics {
    int height = 0;           // cell height: ascent + descent
    int ascent = 0;           // baseline, from the top of the cell
    int externalLeading = 0;  // extra space the font asks for between lines
};

class IFont {
public:
    virtual ~IFont() = default;
    virtual const FontMetrics& Metrics() const = 0;
    // Width of the text's extent: the sum of the characters' advances. The extent's
    // height is always Metrics().height.
    virtual int TextWidth(std::string_view text) = 0;
    // Draws the text in black with the top of its cell at y, starting at x; what
    // falls outside the bitmap is cut off. Bytes are Windows code page 1252;
    // characters the font lacks show its default glyph.
    virtual void DrawText(MonoBitmap& target, int x, int y, std::string_view text) = 0;
    // The face actually used.
    virtual const std::string& FaceName() const = 0;
    virtual bool IsDefault() const = 0;
};

class IFontService {
public:
    virtual ~IFontService() = default;
    // Makes the faces of a font file available to MakeFont for this run only.
    // False when the file is missing or holds no face that can be read.
    virtual bool AddFontFile(const std::string& path) = 0;
    // False when the file was not added.
    virtual bool RemoveFontFile(const std::string& path) = 0;
    // The added face of that name nearest to the description; the default font
    // when no added file has a face of that name.
    virtual std::shared_ptr<IFont> MakeFont(const LogicalFont& description) = 0;
    // A face of the system's fonts for the program's own controls (its dialogs), as
    // fontconfig matches the description; a classic face name it does not know falls
    // back to the generic sans-serif family. The default font when nothing matches.
    virtual std::shared_ptr<IFont> MatchSystemFont(const LogicalFont& description) = 0;
    // What a drawing context holds before any font is chosen: a bold sans-serif
    // face with a 16-pixel cell, as the classic system font.
    virtual std::shared_ptr<IFont> DefaultFont() = 0;
};

}  // namespace platform
