// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/HelpFile.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "platform/files/Files.h"

namespace {

// Uses the title text as the box's caption; when the platform has no message box, the text is
// dropped and nothing is shown.
void Tell(CVtrEngine& engine, const std::string& text) {
    if (platform::IMessageBox* box = engine.Platform().messageBox.get())
        box->Show(engine.GetTitleText(), text, platform::MbButtons::Ok, platform::MbIcon::Exclamation);
}

std::string ProblemText(platform::HelpResult result, const std::string& path) {
    if (result == platform::HelpResult::ViewerMissing)
        return "The help cannot be shown: the program xdg-open (package xdg-utils) is not installed.";
    return "The help viewer could not be started for \"" + path + "\".";
}

}  // namespace

// A slash is added only to a folder that is not empty and lacks one: ("res", "X", true) gives
// "res/X3.html", and an empty folder gives the bare "X4.html".
std::string HelpFilePath(const std::string& folder, const std::string& gradeCode, bool legacyHost) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + gradeCode + (legacyHost ? "3.html" : "4.html");
}

bool OpenHelpFile(CVtrEngine& engine) {
    const char* grade = engine.GetGradeCode();
    // A grade code of null counts as empty, which leaves just "4.html" or "3.html" in the folder.
    const std::string path = platform::ResolveTitleFileName(
        HelpFilePath(engine.install.resourcePath, grade ? grade : "", engine.LegacyHost()));
    platform::Platform& host = engine.Platform();
    // Having no file service is treated like a missing file, and the user is told.
    if (!host.files || !host.files->FileExists(path)) {
        Tell(engine, "The help file \"" + path + "\" is missing. Installing the title again restores it.");
        return false;
    }
    // Without a viewer, the call fails with no message.
    if (!host.helpViewer) return false;
    const platform::HelpResult result = host.helpViewer->Show(path);
    if (result != platform::HelpResult::Started) Tell(engine, ProblemText(result, path));
    return result == platform::HelpResult::Started;
}
