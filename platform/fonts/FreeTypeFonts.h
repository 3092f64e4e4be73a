// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font service on FreeType and fontconfig. Added font files go into a
// fontconfig configuration of the program's own, so that the system's rules
// (Debian rejects bitmap fonts by default) do not hide the title's raster faces
// and the system's fonts never stand in for them. The default font comes from the
// system's configuration.

#include <memory>

#include "platform/fonts/Fonts.h"

namespace platform {

class FreeTypeFontService final : public IFontService {
public:
    FreeTypeFontService();
    ~FreeTypeFontService() override;
    FreeTypeFontService(const FreeTypeFontService&) = delete;
    FreeTypeFontService& operator=(const FreeTypeFontService&) = delete;

    bool AddFontFile(const std::string& path) override;
    bool RemoveFontFile(const std::string& path) override;
    std::shared_ptr<IFont> MakeFont(const LogicalFont& description) override;
    std::shared_ptr<IFont> MatchSystemFont(const LogicalFont& description) override;
    std::shared_ptr<IFont> DefaultFont() override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
