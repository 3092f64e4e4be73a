#include "engine/DamagedFile.h"

#include "engine/Strings.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

std::string ResourceFilePath(const CVtrEngine& engine, int module) {
    return engine.install.resourcePath + engine.install.shortCode + static_cast<char>('0' + module) + ".res";
}

void ReportDamagedFile(CVtrEngine& engine, const std::string& path, ResOpenError why) {
    std::string text = kDamagedFileText;
    text.replace(text.find("%s"), 2, path);
    text.replace(text.find("%s", path.size()), 2, DescribeResOpenError(why));
    engine.Platform().messageBox->Show(engine.GetTitleText(), text, platform::MbButtons::Ok,
                                       platform::MbIcon::Exclamation);
}
