// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop display: the index screen shown in an SDL2 window through a
// streaming texture. Only presented rectangles are converted from indices to
// colours; a palette change converts the whole texture. The 640 x 480 picture is
// either scaled to fill the window with its 4:3 shape kept (black bars), or shown
// unscaled, centred on the margin (a tiled picture when one is given, else black).
//
// The window is a plain one, opened on first use; the main frame gives it its full
// behaviour. If SDL cannot open a window the display keeps working in memory and
// says so once on standard error.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/IndexScreen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// How the view is placed in its window: scaled to fill with its 4:3 shape kept;
// unscaled and centred; or scaled by the largest whole multiple that fits (shrunk
// to fit when even one does not).
enum class PlaceMode { Fill, Centre, WholeMultiples };

// Where the view lands in a window of the given size.
Rect PlaceView(int windowWidth, int windowHeight, bool scaleToFill);
Rect PlaceView(int windowWidth, int windowHeight, PlaceMode mode);

// Converts one rectangle of the index screen to 32-bit 0x00RRGGBB pixels; target
// is the rectangle's top-left pixel, pitch the bytes from one target row to the next.
void ConvertArea(const std::vector<uint8_t>& indices, const HardwarePalette& palette, const Rect& area,
                 uint8_t* target, int pitch);

// The video drivers that put a picture in front of someone: X11, Wayland and the
// console's KMS/DRM. SDL would otherwise fall back to its offscreen driver, and
// the title would run where nobody can see it.
inline constexpr const char* kRealVideoDrivers = "x11,wayland,kmsdrm";

// Restricts SDL to kRealVideoDrivers (whatever SDL_VIDEODRIVER says) and checks
// that one of them starts. False, with SDL's reason in `why`, when none does.
bool UseRealVideoDrivers(std::string* why);

class SdlDisplay final : public IndexScreen {
public:
    explicit SdlDisplay(bool scaleToFill = true);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    void AnimatePalette(int first, std::span<const Rgb> entries) override;
    void Flush() override;

    // Scaled to fill (display-mode switching on) or centred on the margin (off).
    void SetScaleToFill(bool on);
    // A 32 x 32 tile for the margin, rows top first; an empty span means black.
    void SetMarginTile(std::span<const Rgb> tile);
    // The window, for the main frame; null before first use or when SDL failed.
    SDL_Window* Window() const { return window_; }
    // Opens the window now rather than at the first flush; false when SDL failed.
    bool OpenWindow() { return EnsureWindow(); }
    void SetPlaceMode(PlaceMode mode);
    // Where the view lies in the window now; empty before the window exists.
    Rect ViewArea() const;

protected:
    void OnAreaChanged(const Rect& area) override;
    void OnPaletteChanged() override { paletteChanged_ = true; }

private:
    bool EnsureWindow();
    void ConvertPending();
    void Render();

    bool scaleToFill_;
    PlaceMode placeMode_ = PlaceMode::Fill;
    bool failed_ = false;
    bool videoStarted_ = false;
    bool paletteChanged_ = true;
    Rect pending_;
    std::vector<Rgb> tile_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* tileTexture_ = nullptr;
};

}  // namespace platform
