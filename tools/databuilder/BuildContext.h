// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every producer of title data is given: where the sources are, where the
// built files go.

#include <string>
#include <string_view>

namespace databuilder {

struct BuildContext {
    std::string contentDir;  // content/ of the project, ending in '/'
    std::string outputDir;   // folder of the built files (next to marbleknot), ending in '/'

    std::string ContentPath(std::string_view relative) const { return contentDir + std::string(relative); }
    std::string OutputPath(std::string_view name) const { return outputDir + std::string(name); }
};

}  // namespace databuilder
