// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program where there is no display to show it on, and the desktop
// sound output where there is no sound device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/SdlWaveOut.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

class NoDisplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::UseNoDisplayAndOwnSettings(dir.Path());
        if (*GetParam()) {
            ::setenv("SDL_VIDEODRIVER", GetParam(), 1);
        } else {
            ::unsetenv("SDL_VIDEODRIVER");
        }
    }
    test::TempDir dir;
};

TEST_P(NoDisplay, DesktopProgramSaysItNeedsOneAndEnds) {
    // Twice: a run that ended this way leaves nothing (a lock) that stops the next.
    for (int run = 0; run < 2; ++run) {
        test::RunResult result = test::RunProgram(MARBLEKNOT_PATH, {});
        EXPECT_NE(result.status, -1) << "still running invisibly after a minute";
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find("needs a display"), std::string::npos) << result.err;
    }
}

// SDL's own stand-ins show nothing either, even when asked for by name.
INSTANTIATE_TEST_SUITE_P(VideoDriver, NoDisplay, ::testing::Values("", "offscreen", "dummy"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "unset"); });

TEST(NoSoundDevice, IsRefusedAndSaidOnceOnStandardError) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::SdlWaveOut device;
    ::testing::internal::CaptureStderr();
    EXPECT_NE(device.QueryFormat(platform::WaveFormat{}), platform::WaveResult::Ok);
    EXPECT_NE(device.Open(platform::WaveFormat{}), platform::WaveResult::Ok);
    EXPECT_NE(device.Open(platform::WaveFormat{}), platform::WaveResult::Ok);
    std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    size_t first = said.find("no sound");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("no sound", first + 1), std::string::npos) << "said more than once: " << said;
}

}  // namespace
