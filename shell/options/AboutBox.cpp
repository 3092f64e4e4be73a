// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/AboutBox.h"

#include <algorithm>

#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "graphics/PaletteItem.h"
#include "shell/options/OptionsTemplates.h"
#include "sprites/core/Sprite.h"

namespace {

constexpr int kTitlePalette = 0;  // module 0's palette

// Holds the picture that was loaded before the dialog runs; with no picture, the template's own
// layout and size are left as they are.
class AboutOwner final : public IDialogOwner {
public:
    explicit AboutOwner(std::optional<DialogPicture> picture) : picture_(std::move(picture)) {}

    void OnStart(IDialogControls& controls) override {
        if (!picture_) return;
        const int width = picture_->width;
        // The size is read before the picture is moved into the dialog, because picture_ must not
        // be read after the move.
        const int height = picture_->height;
        controls.SetPicture(std::move(*picture_));
        // Control 1 is the OK button; its rectangle and the version text's keep their template
        // size and are only moved.
        controls.MoveControl(1, AboutOkRect(controls.ControlRect(1), width, height));
        controls.MoveControl(kAboutVersionText,
                             AboutTextRect(controls.ControlRect(kAboutVersionText), width, height));
    }

private:
    std::optional<DialogPicture> picture_;
};

std::optional<std::array<Rgb, 256>> TitleColours(CVtrEngine& engine) {
    // A palette that fails to load yields nothing, and then no picture is shown at all.
    PaletteItem palette(kTitlePalette, &engine.spriteHost, engine.GetPaletteGamma(kTitlePalette));
    if (!palette.Load()) return std::nullopt;
    std::array<Rgb, 256> colours{};
    const auto& stored = palette.Stored();
    // Each of the first 256 stored entries becomes one colour, so indices 0 to 255 are all
    // covered.
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = stored[i].Colour();
    return colours;
}

}  // namespace

std::optional<DialogPicture> LoadAboutPicture(CVtrEngine& engine, int number) {
    CSprite sprite(number, &engine.spriteHost);
    // A sprite that fails to load, has no bits or has an empty size gives no picture.
    if (!sprite.Load() || !sprite.EnsureBits() || sprite.width <= 0 || sprite.height <= 0) return std::nullopt;
    const auto colours = TitleColours(engine);
    if (!colours) return std::nullopt;
    DialogPicture picture;
    picture.width = sprite.width;
    picture.height = sprite.height;
    picture.palette = *colours;
    // The product is taken in size_t so a large sprite cannot overflow int. The indices are
    // row-major: in a 3 x 2 picture, pixel (1,1) sits at index 4.
    picture.indices.reserve(static_cast<size_t>(sprite.width) * sprite.height);
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x) picture.indices.push_back(sprite.PixelAt(x, y));
    return picture;
}

Rect AboutOkRect(const Rect& ok, int pictureWidth, int pictureHeight) {
    // For example, a 640 x 480 picture and a 75 x 23 button give {545, 442, 620, 465}.
    const int right = pictureWidth - 20;
    const int bottom = pictureHeight - 15;
    return {right - ok.Width(), bottom - ok.Height(), right, bottom};
}

Rect AboutTextRect(const Rect& text, int pictureWidth, int pictureHeight) {
    const int top = pictureHeight - 30;
    // The right edge is at least 10 pixels inside the picture, but the line is never narrower than
    // the text. A 640 x 480 picture with 200 x 16 text gives {10, 450, 630, 466}.
    return {10, top, std::max(10 + text.Width(), pictureWidth - 10), top + text.Height()};
}

void RunAboutBox(CVtrEngine& engine, int aboutPicture, const DialogRunner& run) {
    AboutOwner owner(LoadAboutPicture(engine, aboutPicture));
    run(AboutBoxTemplate("Version " + engine.GetVersionText()), owner);
}
