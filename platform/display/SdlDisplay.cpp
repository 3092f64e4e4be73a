// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

Rect PlaceView(int windowWidth, int windowHeight, bool scaleToFill) {
    // Unscaled, the view keeps 640 x 480 and is centred; a smaller window gives a negative left or
    // top.
    if (!scaleToFill) {
        int left = (windowWidth - kViewWidth) / 2;
        int top = (windowHeight - kViewHeight) / 2;
        return {left, top, left + kViewWidth, top + kViewHeight};
    }
    // The largest 4:3 rectangle that fits, centred.
    int width = windowWidth;
    int height = windowWidth * 3 / 4;
    if (height > windowHeight) {
        height = windowHeight;
        // Example: 1920 x 1080 gives height 1440 > 1080, so 1440 x 1080 at left 240, top 0.
        width = windowHeight * 4 / 3;
    }
    int left = (windowWidth - width) / 2;
    int top = (windowHeight - height) / 2;
    return {left, top, left + width, top + height};
}

Rect PlaceView(int windowWidth, int windowHeight, PlaceMode mode) {
    // Centre and Fill go to the bool form, which scales only for Fill.
    if (mode != PlaceMode::WholeMultiples) return PlaceView(windowWidth, windowHeight, mode == PlaceMode::Fill);
    // Largest whole factor that fits both ways: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960 at
    // (320, 60).
    int factor = std::min(windowWidth / kViewWidth, windowHeight / kViewHeight);
    // A window smaller than the view in either direction falls back to the scaled 4:3 fit.
    if (factor < 1) return PlaceView(windowWidth, windowHeight, true);
    int left = (windowWidth - kViewWidth * factor) / 2;
    int top = (windowHeight - kViewHeight * factor) / 2;
    return {left, top, left + kViewWidth * factor, top + kViewHeight * factor};
}

void ConvertArea(const std::vector<uint8_t>& indices, const HardwarePalette& palette, const Rect& area,
                 uint8_t* target, int pitch) {
    std::array<uint32_t, kPaletteSize> lookup;
    for (size_t i = 0; i < lookup.size(); ++i) {
        // Each entry becomes 0x00RRGGBB, the layout of the RGB888 texture; the table is built once
        // per call.
        lookup[i] = (uint32_t{palette[i].red} << 16) | (uint32_t{palette[i].green} << 8) | palette[i].blue;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* in = &indices[static_cast<size_t>(y) * kViewWidth];
        // target points at the area's top-left, so rows step by pitch from area.top and columns
        // count from area.left.
        auto* out = reinterpret_cast<uint32_t*>(target + static_cast<ptrdiff_t>(y - area.top) * pitch);
        for (int x = area.left; x < area.right; ++x) out[x - area.left] = lookup[in[x]];
    }
}

bool UseRealVideoDrivers(std::string* why) {
    // The hint is forced at override priority, then video is started only to learn whether a
    // driver opens; on failure SDL's error text goes to why when given.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kRealVideoDrivers, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // each display starts it again as it needs it
    return true;
}

SdlDisplay::SdlDisplay(bool scaleToFill)
    : scaleToFill_(scaleToFill), placeMode_(scaleToFill ? PlaceMode::Fill : PlaceMode::Centre) {}

// Objects go in reverse order of creation; video is quit only if this display started it.
SdlDisplay::~SdlDisplay() {
    if (tileTexture_) SDL_DestroyTexture(tileTexture_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplay::EnsureWindow() {
    // texture_ is made last, so its presence means the window, renderer and texture all exist;
    // failed_ makes one failure final, so later flushes neither retry nor print again.
    if (texture_) return true;
    if (failed_) return false;
    auto fail = [this](const char* what) {
        std::fprintf(stderr, "marbleknot: %s: %s; the picture is not shown\n", what, SDL_GetError());
        failed_ = true;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    videoStarted_ = true;
    window_ = SDL_CreateWindow("marbleknot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kViewWidth, kViewHeight,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return fail("cannot open a window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return fail("cannot draw into the window");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kViewWidth,
                                 kViewHeight);
    if (!texture_) return fail("cannot make the screen texture");
    // A new texture holds nothing yet, so the next flush must convert the whole view.
    paletteChanged_ = true;
    return true;
}

// pending_ grows to the bounding box of all changes since the last flush, so two distant small
// areas convert everything between them.
void SdlDisplay::OnAreaChanged(const Rect& area) { pending_ = pending_.Union(area); }

void SdlDisplay::ConvertPending() {
    // A palette change alters the colour of every pixel, so the whole view is converted; otherwise
    // only the pending box.
    Rect area = paletteChanged_ ? ViewRect() : pending_;
    pending_ = {};
    paletteChanged_ = false;
    if (area.IsEmpty()) return;
    void* pixels = nullptr;
    int pitch = 0;
    // Only the area is locked; pixels then addresses its top-left, matching how ConvertArea
    // writes.
    SDL_Rect lockRect{area.left, area.top, area.Width(), area.Height()};
    if (SDL_LockTexture(texture_, &lockRect, &pixels, &pitch) != 0) return;
    ConvertArea(Indices(), SystemPalette(), area, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(texture_);
}

void SdlDisplay::Render() {
    int width = kViewWidth;
    int height = kViewHeight;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Rect place = PlaceView(width, height, placeMode_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The frame is cleared to black each time, so margins stay black unless tiles are drawn.
    SDL_RenderClear(renderer_);
    // Tiles appear only in Centre mode, where the unscaled view leaves margins; a 1024 x 768
    // window gets 32 x 24 tiles, and the view covers them from (192, 144).
    if (placeMode_ == PlaceMode::Centre && tileTexture_) {
        // Tiles on a 32-pixel grid; the view covers those under it.
        for (int y = 0; y < height; y += 32) {
            for (int x = 0; x < width; x += 32) {
                SDL_Rect to{x, y, 32, 32};
                SDL_RenderCopy(renderer_, tileTexture_, nullptr, &to);
            }
        }
    }
    SDL_Rect to{place.left, place.top, place.Width(), place.Height()};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::AnimatePalette(int first, std::span<const Rgb> entries) {
    IndexScreen::AnimatePalette(first, entries);
    // Fades must be seen while they run.
    Flush();
}

void SdlDisplay::Flush() {
    if (!EnsureWindow()) return;
    // With nothing changed, nothing is converted and the window is not redrawn.
    if (!paletteChanged_ && pending_.IsEmpty()) return;
    ConvertPending();
    Render();
}

void SdlDisplay::SetScaleToFill(bool on) { SetPlaceMode(on ? PlaceMode::Fill : PlaceMode::Centre); }

void SdlDisplay::SetPlaceMode(PlaceMode mode) {
    placeMode_ = mode;
    scaleToFill_ = mode == PlaceMode::Fill;
    // The mark forces the next flush to re-render even with nothing pending, so the new placement
    // shows.
    paletteChanged_ = true;
}

Rect SdlDisplay::ViewArea() const {
    // Empty until EnsureWindow has made the renderer.
    if (!renderer_) return {};
    int width = kViewWidth;
    int height = kViewHeight;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return PlaceView(width, height, placeMode_);
}

void SdlDisplay::SetMarginTile(std::span<const Rgb> tile) {
    // The tile is kept and the old texture destroyed even if the new one is never made, so a
    // wrong-sized tile leaves black margins.
    tile_.assign(tile.begin(), tile.end());
    if (tileTexture_) {
        SDL_DestroyTexture(tileTexture_);
        tileTexture_ = nullptr;
    }
    // Only a tile of exactly 32 x 32 pixels is used; this may open the window.
    if (tile_.size() != 32 * 32 || !EnsureWindow()) return;
    tileTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    if (!tileTexture_) return;
    std::vector<uint32_t> pixels(tile_.size());
    for (size_t i = 0; i < tile_.size(); ++i) {
        pixels[i] = (uint32_t{tile_[i].red} << 16) | (uint32_t{tile_[i].green} << 8) | tile_[i].blue;
    }
    // Rows are 32 pixels of 4 bytes, hence the pitch of 128.
    SDL_UpdateTexture(tileTexture_, nullptr, pixels.data(), 32 * 4);
    // Forces a redraw at the next flush so the new margins appear.
    paletteChanged_ = true;
}

}  // namespace platform
