// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ReportCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/ChildNames.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "progress/ProgressStore.h"
#include "shell/CommandLine.h"
#include "shell/MarbleknotTitle.h"
#include "shell/options/ProgressSetup.h"

namespace {

// A readable record joins the children. Any other is listed under skipped, as its path followed by
// the reader's reason.
void AddRecord(const std::string& path, progress::ReportInput* input) {
    progress::ReadResult read = progress::ReadRecord(path);
    if (read.record) input->children.push_back(std::move(*read.record));
    else input->skipped.push_back(path + ": " + read.problem);
}

// A path that names a file is read as a record itself, a folder is searched for records named
// fileName, and anything else is listed as missing. The error_code overloads make a failed check
// return false instead of throwing.
void AddFolder(const std::string& folder, const std::string& fileName, progress::ReportInput* input) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error)) {
        AddRecord(folder, input);
        return;
    }
    if (!std::filesystem::is_directory(folder, error)) {
        input->skipped.push_back(folder + ": no such folder");
        return;
    }
    const std::vector<std::string> found = progress::FindRecords(folder, fileName);
    // An empty search names the folder itself once, and the sub-folder listing below is then
    // skipped.
    if (found.empty()) input->skipped.push_back(folder + ": no progress record");
    for (const std::string& path : found) AddRecord(path, input);
    // A child's folder (a sub-folder) with no record is named too, so that a
    // teacher sees who has none.
    if (found.empty()) return;
    for (const std::string& sub : progress::SubFoldersWithout(folder, fileName))
        input->skipped.push_back(sub + ": no progress record");
}

// Writes to standard output when out is empty, otherwise creates or truncates the file. It returns
// true only when every byte was written and flushed, or when the stream stayed good through close.
bool Write(const std::string& text, const std::string& out) {
    if (out.empty()) return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

progress::ReportInput GatherRecords(CVtrEngine& engine, const std::vector<std::string>& folders) {
    progress::ReportInput input;
    // The record's file name depends on the engine's grade code, so every folder is searched for
    // the same name.
    const std::string fileName = progress::DatabaseFileName(engine.GetGradeCode());
    for (const std::string& folder : folders) AddFolder(folder, fileName, &input);
    // When folders are given, the user's own record is never added. With none, the swap-file and
    // program-folder fields are filled in first, as DescribePaths does, and then the user's own
    // progress file is read.
    if (!folders.empty()) return input;
    engine.install.desktopSwapFound =
        FindDesktopSwapFile(engine.Platform(), &engine.install.desktopSwapPath, kPathCapacity);
    engine.install.exeDirectory = engine.Platform().files->ProgramFolder();
    const std::optional<std::string> own = ProgressFilePath(engine);
    if (!own) input.skipped.push_back("no preference folder can be had for this user");
    else AddRecord(*own, &input);
    return input;
}

int RunReport(const CommandLine& options) {
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, options.commandLine);
    const progress::ReportInput input = GatherRecords(title, options.arguments);
    for (const std::string& line : input.skipped) std::fprintf(stderr, "marbleknot: skipped %s\n", line.c_str());
    // Now() is multiplied by 1000 to give milliseconds. Only the HTML report receives this time.
    const int64_t nowMs = desktop->files->Now() * 1000;
    const std::string text =
        options.format == "csv" ? progress::CsvReport(input) : progress::HtmlReport(input, nowMs);
    if (!Write(text, options.out)) {
        std::fprintf(stderr, "marbleknot: cannot write the report %s\n", options.out.empty() ? "(standard output)" : options.out.c_str());
        return 2;
    }
    // A report that was written still exits with 1 when no record at all could be read, whatever
    // was skipped.
    return input.children.empty() ? 1 : 0;
}
