// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon for the desktop's menus, rendered from its SVG source
// (content/art/icon.svg) at the sizes of the freedesktop icon theme "hicolor":
// OUTPUT_DIR/hicolor/NxN/apps/NAME.png, the layout `cmake --install` copies into
// share/icons/.

#include <span>
#include <string>
#include <vector>

namespace databuilder {

inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The files written, in the order of kAppIconSizes. Throws std::runtime_error when
// the source cannot be read or a file cannot be written.
std::vector<std::string> WriteAppIcons(const std::string& svgPath, const std::string& name,
                                       const std::string& outputDir);

}  // namespace databuilder
