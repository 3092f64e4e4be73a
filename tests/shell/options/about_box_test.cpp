// SPDX-License-Identifier: GPL-3.0-or-later
// The about box over the title data the builder makes: the picture of its grade in
// the title palette, the version line and the OK button placed from the picture's
// bottom-right corner; and the dialogs' templates hold together.

#include <gtest/gtest.h>

#include <set>

#include "graphics/PaletteItem.h"
#include "platform/files/HeadlessFileSystem.h"
#include "shell/options/AboutBox.h"
#include "shell/options/OptionsTemplates.h"
#include "sprites/core/Sprite.h"
#include "tests/shell/options/DialogRecord.h"
#include "tests/support/RunningTitle.h"

namespace {

// The OK rectangle {5,5,80,28} is 75 by 23, and in a 400 by 300 picture it keeps that size with
// its bottom-right corner 20 in and 15 up, at {305,262,380,285}. The 13-pixel-high text keeps its
// height, starts 30 above the bottom and spans the width less 10 on each side, giving
// {10,270,390,283}.
TEST(AboutBoxTest, OkAndTextArePlacedFromThePicturesCorner) {
    EXPECT_EQ(AboutOkRect({5, 5, 80, 28}, 400, 300), (Rect{305, 262, 380, 285}));
    EXPECT_EQ(AboutTextRect({0, 0, 60, 13}, 400, 300), (Rect{10, 270, 390, 283}));
}

class AboutBoxDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless->files->SetProgramFolder(TITLE_DATA_DIR "/");
        title = std::make_unique<test::FolderTitle>(headless->platform, TITLE_DATA_DIR "/");
        title->EngineInit();
        ASSERT_EQ(title->module.currentModule, 0);
    }
    // Declared before title, so it is built first and destroyed last, since the FolderTitle is
    // built on headless->platform.
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<test::FolderTitle> title;
};

// Pictures 100 and 101 are each checked against the same sprite loaded directly. The checks cover
// the size, the last pixel, and column 3 of the middle row read at width times row plus column, so
// the indices must be row-major.
TEST_F(AboutBoxDataTest, ThePictureIsTheSpriteInTheTitlePalette) {
    for (int number : {100, 101}) {
        auto picture = LoadAboutPicture(*title, number);
        ASSERT_TRUE(picture) << number;
        CSprite sprite(number, &title->spriteHost);
        ASSERT_TRUE(sprite.Load());
        ASSERT_TRUE(sprite.EnsureBits());
        EXPECT_EQ(picture->width, sprite.width);
        EXPECT_EQ(picture->height, sprite.height);
        ASSERT_EQ(picture->indices.size(), size_t(sprite.width) * sprite.height);
        EXPECT_EQ(picture->indices.back(), sprite.PixelAt(sprite.width - 1, sprite.height - 1));
        EXPECT_EQ(picture->indices[size_t(sprite.width) * (sprite.height / 2) + 3], sprite.PixelAt(3, sprite.height / 2));
        // The picture's colours must match palette 0 as loaded with the title's gamma for palette
        // 0, checked at three entries.
        PaletteItem palette(0, &title->spriteHost, title->GetPaletteGamma(0));
        ASSERT_TRUE(palette.Load());
        for (int i : {10, 100, 245}) EXPECT_EQ(picture->palette[i], palette.Stored()[i].Colour()) << i;
    }
    // A number with no sprite yields an empty result rather than a blank picture.
    EXPECT_FALSE(LoadAboutPicture(*title, 999));
}

TEST_F(AboutBoxDataTest, RunningTheBoxShowsThePictureVersionAndPlacedOk) {
    test::ScriptedDialogs dialogs;
    // ControlRecord returns an empty Rect for ids it has no entry for, so the sizes RunAboutBox
    // places from are preset here: 75 by 23 for OK (id 1) and 60 by 13 for the version line.
    dialogs.controls.rects[1] = {0, 0, 75, 23};
    dialogs.controls.rects[kAboutVersionText] = {0, 0, 60, 13};
    RunAboutBox(*title, 101, dialogs.Runner());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].caption.empty());
    const auto& picture = dialogs.controls.picture;
    ASSERT_GT(picture.width, 0);
    // The placed rectangles come back into the same map through MoveControl, and OK keeps its
    // preset 75-pixel width.
    const Rect ok = dialogs.controls.rects[1];
    EXPECT_EQ(ok.right, picture.width - 20);
    EXPECT_EQ(ok.bottom, picture.height - 15);
    EXPECT_EQ(ok.Width(), 75);
    EXPECT_EQ(dialogs.controls.rects[kAboutVersionText].left, 10);
    EXPECT_EQ(dialogs.controls.rects[kAboutVersionText].top, picture.height - 30);
    // The version line is looked for in the template handed to the runner.
    bool versionShown = false;
    for (const ControlTemplate& c : dialogs.shown[0].controls)
        versionShown |= c.id == kAboutVersionText && c.text == "Version 3.0";
    EXPECT_TRUE(versionShown);
}

TEST_F(AboutBoxDataTest, AMissingPictureStillShowsTheBox) {
    test::ScriptedDialogs dialogs;
    RunAboutBox(*title, 999, dialogs.Runner());
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // With no sprite the box is still run once, and the picture stays default-constructed with
    // width 0.
    EXPECT_EQ(dialogs.controls.picture.width, 0);
}

// Controls with id -1 may repeat; every other id must be unique within its dialog, and every
// control must fit inside the dialog's width and height.
TEST(OptionsTemplatesTest, ControlsLieInsideTheirDialogsWithDistinctIds) {
    for (const DialogTemplate& dialog : {AdultOptionsTemplate(), SwitchOptionsTemplate(), AboutBoxTemplate("V")}) {
        std::set<int> ids;
        bool inRadioGroup = false;
        for (const ControlTemplate& c : dialog.controls) {
            EXPECT_LE(c.rect.x + c.rect.width, dialog.width) << dialog.caption << " " << c.text;
            EXPECT_LE(c.rect.y + c.rect.height, dialog.height) << dialog.caption << " " << c.text;
            if (c.id != -1) {
                EXPECT_TRUE(ids.insert(c.id).second) << c.id;
            }
            // Every radio group begins with a button that starts it.
            if (c.kind == ControlKind::RadioButton && !inRadioGroup) {
                EXPECT_TRUE(c.groupStart) << c.text;
            }
            // Consecutive radio buttons count as one group, so only the first one after a
            // non-radio control must carry groupStart.
            inRadioGroup = c.kind == ControlKind::RadioButton;
        }
    }
}

}  // namespace
