// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/AppIcons.h"

#include <algorithm>
#include <filesystem>

#include "tools/databuilder/HelpPictures.h"
#include "tools/databuilder/SvgRenderer.h"

namespace databuilder {

std::vector<std::string> WriteAppIcons(const std::string& svgPath, const std::string& name,
                                       const std::string& outputDir) {
    SvgDocument icon(svgPath);
    const SvgBox page{0, 0, icon.Width(), icon.Height()};
    std::vector<std::string> written;
    // One PNG is written per entry of kAppIconSizes, in that order. create_directories leaves
    // existing folders as they are.
    for (int size : kAppIconSizes) {
        const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(outputDir) / "hicolor" / dimension / "apps";
        std::filesystem::create_directories(folder);
        // The whole page, so that the theme's margin stays; the longer side fills the size.
        const double scale = size / std::max(page.width, page.height);
        const std::string path = (folder / (name + ".png")).string();
        WritePngFile(path, icon.RenderArea("", page, scale));
        // Paths are collected in size order, as the header promises.
        written.push_back(path);
    }
    return written;
}

}  // namespace databuilder
