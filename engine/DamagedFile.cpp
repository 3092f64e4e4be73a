// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DamagedFile.h"

#include "engine/Strings.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

// Folder, short code, one digit and ".res"; module 3 gives resourcePath + shortCode + "3.res".
// Only modules 0 to 9 give a digit.
std::string ResourceFilePath(const CVtrEngine& engine, int module) {
    return engine.install.resourcePath + engine.install.shortCode + static_cast<char>('0' + module) + ".res";
}

namespace {

// The first "%s" takes the path, the second the description. The second search starts after the
// inserted path, so a "%s" inside the path is not filled.
void ShowDamaged(CVtrEngine& engine, const std::string& path, const std::string& what) {
    std::string text = kDamagedFileText;
    const size_t at = text.find("%s");
    text.replace(at, 2, path);
    text.replace(text.find("%s", at + path.size()), 2, what);
    engine.Platform().messageBox->Show(engine.GetTitleText(), text, platform::MbButtons::Ok,
                                       platform::MbIcon::Exclamation);
}

}  // namespace

void ReportDamagedFile(CVtrEngine& engine, const std::string& path, ResOpenError why) {
    ShowDamaged(engine, path, DescribeResOpenError(why));
}

void ReportDamagedItem(CVtrEngine& engine, int module, const std::string& what) {
    ShowDamaged(engine, ResourceFilePath(engine, module), what);
}
