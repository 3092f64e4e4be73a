// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts/FreeTypeFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <span>
#include <strings.h>
#include <tuple>
#include <vector>

#include "base/Cp1252.h"
#include "platform/files/Files.h"

namespace platform {

// One FreeType library for the service and every font it made; fonts keep it alive.
// (Outside the unnamed namespace: the service's state holds it.)
class FreeTypeLibrary {
public:
    // On failure the library stays null; State::Open then skips FT_New_Face and every font it
    // makes has no face.
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_)) library_ = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

namespace {

constexpr int kDefaultHeight = 16;
constexpr const char* kDefaultFamily = "DejaVu Sans";

// A rendered character, cached per byte; bits holds rows × pitch bytes.
struct Glyph {
    bool loaded = false;
    int advance = 0;
    int left = 0;  // bitmap position relative to the pen and the baseline
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> bits;  // one bit a pixel, high bit leftmost
};

class FreeTypeFont final : public IFont {
public:
    // Takes the face; a null face makes a font that measures 0 and draws nothing.
    FreeTypeFont(std::shared_ptr<FreeTypeLibrary> library, FT_Face face, int height, bool isDefault)
        : library_(std::move(library)), face_(face), isDefault_(isDefault) {
        metrics_.height = height;
        // Placeholder ascent for a font with no usable face, e.g. 16 gives 12; Size overwrites it
        // when the face sizes.
        metrics_.ascent = height * 4 / 5;
        // A face that cannot be sized is released, so the font behaves as a null-face one and
        // FaceName stays empty, which the service takes as failure.
        if (face_ && !Size(height)) {
            FT_Done_Face(face_);
            face_ = nullptr;
        }
        if (face_) {
            name_ = face_->family_name ? face_->family_name : "";
            // Decides in GlyphOf whether bytes are mapped through code page 1252 to Unicode or
            // used as character codes directly.
            unicode_ = face_->charmap && face_->charmap->encoding == FT_ENCODING_UNICODE;
        }
    }
    ~FreeTypeFont() override {
        if (face_) FT_Done_Face(face_);
    }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& Metrics() const override { return metrics_; }
    const std::string& FaceName() const override { return name_; }
    bool IsDefault() const override { return isDefault_; }

    int TextWidth(std::string_view text) override {
        int width = 0;
        // The byte is cast to uint8_t so that bytes 128–255 index the glyph table instead of going
        // negative; glyphs that failed to load add 0.
        for (char c : text) width += GlyphOf(uint8_t(c)).advance;
        return width;
    }

    void DrawText(MonoBitmap& target, int x, int y, std::string_view text) override {
        int pen = x;
        const int baseline = y + metrics_.ascent;
        for (char c : text) {
            const Glyph& g = GlyphOf(uint8_t(c));
            int left = pen + g.left;
            int top = baseline - g.top;
            // A glyph entirely left or right of the bitmap is skipped whole; horizontal clipping
            // of the rest is left to BlackenRow.
            if (left < target.Width() && left + g.width > 0) {
                // Only the rows that land inside the bitmap, each a byte at a time.
                const int firstRow = std::max(0, -top);
                // For top = -3, 12 rows and a bitmap 10 high: rows 3 up to 12 are drawn, landing
                // at 0 to 8.
                const int endRow = std::min(g.rows, target.Height() - top);
                for (int row = firstRow; row < endRow; ++row) {
                    std::span<const uint8_t> line(g.bits.data() + size_t(row) * size_t(g.pitch), size_t(g.pitch));
                    target.BlackenRow(left, top + row, line, g.width);
                }
            }
            // The pen moves on even for a skipped glyph, so later characters keep their places.
            pen += g.advance;
        }
    }

private:
    // Raster faces use their strike; outline faces are scaled so that the cell
    // (ascent + descent) is the asked height, as the classic font mapper does.
    bool Size(int height) {
        // A face with maps but none chosen gets its first one, so FT_Get_Char_Index has a map to
        // consult.
        if (face_->num_charmaps > 0 && !face_->charmap) FT_Set_Charmap(face_, face_->charmaps[0]);
        if (!FT_IS_SCALABLE(face_)) {
            // A raster face with no strikes cannot be sized at all.
            if (face_->num_fixed_sizes < 1 || FT_Select_Size(face_, BestStrike(height))) return false;
        } else {
            // REAL_DIM makes ascender plus descender equal the height, given in 26.6 fixed point:
            // 16 pixels is 1024.
            FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, FT_Long(height) * 64, 0, 0};
            if (FT_Request_Size(face_, &request)) return false;
        }
        const FT_Size_Metrics& m = face_->size->metrics;
        // Rounded up from 26.6: an ascender of 912 (14.25 px) gives 15, a descender of -224 (3.5
        // px) gives 4, so a cell of 19.
        int ascent = int((m.ascender + 63) >> 6);
        int descent = int((-m.descender + 63) >> 6);
        metrics_.ascent = ascent;
        metrics_.height = std::max(1, ascent + descent);
        // The face's line height rounded to nearest, less the cell; never negative.
        metrics_.externalLeading = std::max(0, int((m.height + 32) >> 6) - metrics_.height);
        return true;
    }

    int BestStrike(int height) const {
        int best = 0;
        // Only a strictly nearer strike replaces the best, so for strikes 13 and 15 and a height
        // of 14 the first, 13, is kept.
        for (int i = 1; i < face_->num_fixed_sizes; ++i) {
            if (std::abs(face_->available_sizes[i].height - height) <
                std::abs(face_->available_sizes[best].height - height))
                best = i;
        }
        return best;
    }

    const Glyph& GlyphOf(uint8_t c) {
        Glyph& g = glyphs_[c];
        if (g.loaded) return g;
        // Marked loaded before any FreeType call, so a glyph that fails stays empty and is never
        // tried again.
        g.loaded = true;
        if (!face_) return g;
        FT_UInt index = FT_Get_Char_Index(face_, unicode_ ? base::Cp1252ToUnicode(c) : c);
        // Outline faces are hinted for one-bit output; raster faces load their strike as it is.
        FT_Int32 flags = FT_LOAD_RENDER | (FT_IS_SCALABLE(face_) ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT);
        if (FT_Load_Glyph(face_, index, flags)) return g;
        FT_GlyphSlot slot = face_->glyph;
        // A glyph FreeType left as an outline is rendered in one-bit mode; failure leaves the
        // glyph with no advance.
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return g;
        g.advance = int((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        // Only top-down one-bit bitmaps are copied; otherwise the glyph keeps its advance but
        // draws nothing.
        if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.pitch < 0) return g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.pitch = bm.pitch;
        // Copied because the slot's buffer is reused by the next glyph load.
        g.bits.assign(bm.buffer, bm.buffer + size_t(bm.pitch) * bm.rows);
        return g;
    }

    // Held so the library outlives the face: FT_Done_Face runs in the destructor body, before this
    // member is released.
    std::shared_ptr<FreeTypeLibrary> library_;
    FT_Face face_ = nullptr;
    bool isDefault_ = false;
    bool unicode_ = false;
    std::string name_;
    FontMetrics metrics_;
    std::array<Glyph, 256> glyphs_{};
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
    std::string file;
    int index = 0;
    std::string family;
};

// FcDefaultSubstitute fills in unset properties first; a match with no file is treated as no
// match.
std::optional<Match> Best(FcConfig* config, FcPattern* pattern) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config, pattern, &result));
    if (!found) return std::nullopt;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    // A match without an index keeps face 0; a missing family gives "", which MakeFont's name
    // check then rejects.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
    FcPatternGetString(found.get(), FC_FAMILY, 0, &family);
    return Match{reinterpret_cast<const char*>(file), index, family ? reinterpret_cast<const char*>(family) : ""};
}

// Counting application fonts before and after an add tells whether the file yielded any face.
int AppFontCount(FcConfig* config) {
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    return set ? set->nfont : 0;
}

}  // namespace

struct FreeTypeFontService::State {
    std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    // A fresh configuration with no system fonts and no substitution rules, so MakeFont sees only
    // added files.
    FcConfig* config = FcConfigCreate();
    std::vector<std::string> files;
    // Made fonts by lower-cased face name, height, width, weight and italic; system matches share
    // it under a different name prefix.
    std::map<std::tuple<std::string, int, int, int, bool>, std::shared_ptr<IFont>> fonts;
    std::shared_ptr<IFont> defaultFont;

    ~State() {
        if (config) FcConfigDestroy(config);
    }

    std::shared_ptr<IFont> Open(const std::string& file, int index, int height, bool isDefault) {
        FT_Face face = nullptr;
        // When FT_New_Face fails the font is still made, with no face and an empty FaceName.
        if (library->Get() && FT_New_Face(library->Get(), file.c_str(), index, &face)) face = nullptr;
        return std::make_shared<FreeTypeFont>(library, face, height, isDefault);
    }
};

FreeTypeFontService::FreeTypeFontService() : state_(std::make_unique<State>()) {}
FreeTypeFontService::~FreeTypeFontService() = default;

bool FreeTypeFontService::AddFontFile(const std::string& path) {
    State& s = *state_;
    if (!s.config) return false;
    // A file already added succeeds again without being added twice.
    if (std::find(s.files.begin(), s.files.end(), path) != s.files.end()) return true;
    // Only a regular file: fontconfig would wait for ever on a named pipe.
    if (!FileExists(path)) return false;
    int before = AppFontCount(s.config);
    FcConfigAppFontAddFile(s.config, reinterpret_cast<const FcChar8*>(path.c_str()));
    // Success is judged by the font count rather than the add call's own result.
    if (AppFontCount(s.config) <= before) return false;
    s.files.push_back(path);
    // Cached fonts may now resolve differently, so the cache is dropped; fonts already handed out
    // stay usable.
    s.fonts.clear();
    return true;
}

bool FreeTypeFontService::RemoveFontFile(const std::string& path) {
    State& s = *state_;
    auto at = std::find(s.files.begin(), s.files.end(), path);
    if (at == s.files.end()) return false;
    s.files.erase(at);
    // fontconfig forgets application fonts only all at once; the others come back.
    FcConfigAppFontClear(s.config);
    for (const std::string& other : s.files)
        FcConfigAppFontAddFile(s.config, reinterpret_cast<const FcChar8*>(other.c_str()));
    s.fonts.clear();
    return true;
}

std::shared_ptr<IFont> FreeTypeFontService::MakeFont(const LogicalFont& d) {
    State& s = *state_;
    // Without added files or a face name the default answers directly, and nothing is cached.
    if (s.files.empty() || d.face.empty()) return DefaultFont();
    std::string key = d.face;
    // Lower-cased so the cache agrees with the case-insensitive family check below.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto cached = s.fonts.find({key, d.height, d.width, d.weight, d.italic});
    if (cached != s.fonts.end()) return cached->second;

    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(d.face.c_str()));
    // With no height the pixel size is left to fontconfig's default, and the face is opened at 16.
    if (d.height > 0) FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, d.height);
    // The weight is clamped into the OpenType range that FcWeightFromOpenType converts.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(d.weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    auto match = Best(s.config, pattern.get());
    std::shared_ptr<IFont> font;
    // fontconfig returns its nearest font even for an unknown family, so a different family is
    // refused and the default used.
    if (match && strcasecmp(match->family.c_str(), d.face.c_str()) == 0) {
        font = s.Open(match->file, match->index, d.height > 0 ? d.height : kDefaultHeight, false);
        if (font->FaceName().empty()) font = nullptr;  // the file went bad since it was added
    }
    if (!font) font = DefaultFont();
    // The default is cached under the key too, so a failed lookup is not repeated until the file
    // list changes.
    s.fonts[{key, d.height, d.width, d.weight, d.italic}] = font;
    return font;
}

std::shared_ptr<IFont> FreeTypeFontService::MatchSystemFont(const LogicalFont& d) {
    State& s = *state_;
    const int height = d.height > 0 ? d.height : kDefaultHeight;
    auto key = std::make_tuple("\n" + d.face, height, d.width, d.weight, d.italic);  // apart from added faces
    auto cached = s.fonts.find(key);
    if (cached != s.fonts.end()) return cached->second;
    std::optional<Match> match;
    // FcInit loads the system configuration that Best and FcConfigSubstitute use when given no
    // configuration.
    if (FcInit()) {
        Pattern pattern(FcPatternCreate());
        if (!d.face.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(d.face.c_str()));
        // Added after the asked face, so sans-serif is only the lower-priority fallback family.
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(d.weight, 1, 1000)));
        FcPatternAddInteger(pattern.get(), FC_SLANT, d.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, height);
        // Only scalable faces, so stepping the size down below yields different cells.
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        match = Best(nullptr, pattern.get());
    }
    // As the classic mapper, the largest size whose cell (ascent and descent, each
    // rounded up) is not taller than asked.
    std::shared_ptr<IFont> font;
    // For a height of 16, sizes 16 down to 9 are tried and the first whose cell fits is kept; if
    // none fits, the size-9 font opened last stays.
    for (int size = height; match && size > height / 2; --size) {
        font = s.Open(match->file, match->index, size, false);
        if (font->FaceName().empty() || font->Metrics().height <= height) break;
    }
    // No match or a face that failed to open gives the default.
    if (!font || font->FaceName().empty()) font = DefaultFont();
    s.fonts[key] = font;
    return font;
}

std::shared_ptr<IFont> FreeTypeFontService::DefaultFont() {
    State& s = *state_;
    // Built once and kept for the service's life; MakeFont and MatchSystemFont fall back to this
    // same object.
    if (s.defaultFont) return s.defaultFont;
    std::optional<Match> match;
    if (FcInit()) {
        Pattern pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFamily));
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, kDefaultHeight);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        match = Best(nullptr, pattern.get());
    }
    // When nothing matches, a faceless font stands in: it measures 0 and draws nothing.
    s.defaultFont = match ? s.Open(match->file, match->index, kDefaultHeight, true)
                          : std::make_shared<FreeTypeFont>(s.library, nullptr, kDefaultHeight, true);
    return s.defaultFont;
}

}  // namespace platform

// fontconfig loses a few blocks for good while it parses the system's
// configuration files, once per process (FcInit, reached through the default
// font). LeakSanitizer, in sanitizer and fuzz builds, consults this list; it
// lives here so that it is linked wherever fontconfig is.
extern "C" const char* __lsan_default_suppressions();
// One suppression entry per line, matched against the library of the leaking frames.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
