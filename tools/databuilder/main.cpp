// SPDX-License-Identifier: GPL-3.0-or-later
// databuilder: makes the title's default data from the sources in content/.
//
//   databuilder CONTENT_DIR OUTPUT_DIR [--pictures DIR]
//   databuilder --icons SVG NAME OUTPUT_DIR
//   databuilder --template CONTENT_DIR FILE
//   databuilder --language CODE CONTENT_DIR PO_DIR OUTPUT_DIR
//
// writes MrblKnt0.res, MrblKnt4.res and the help file into OUTPUT_DIR; with
// --pictures, also every sprite as a PNG (through the title palette) for looking at.
// --icons renders the program's icon at the desktop's sizes (tools/databuilder/AppIcons.h).
// --template writes the PO template of the title's words (tools/databuilder/lang/);
// --language writes one language's file MrblKnt4-CODE.res from PO_DIR/CODE.po and
// PO_DIR/CODE.voices.tsv: only that language's spoken and written items, which the
// title finds before the shared file's (docs/title-data.md).
// The same sources give byte-identical files on every run.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/PngFile.h"
#include "platform/files/Files.h"
#include "tools/databuilder/AppIcons.h"
#include "tools/databuilder/ModuleWriter.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/TitlePalette.h"
#include "tools/databuilder/lang/Translations.h"
#include "tools/databuilder/SoundItems.h"
#include "titledata/Languages.h"

namespace {

using namespace databuilder;

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

// Written beside the target and renamed over it, so that a failed build never
// leaves half a file where the title looks for its data.
void WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = path + ".part";
    if (!platform::WriteWholeFile(temporary, bytes)) throw std::runtime_error("cannot write " + temporary);
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) throw std::runtime_error("cannot replace " + path + ": " + error.message());
}

void WritePictures(const std::string& dir, const ModuleData& module, const TitlePalette& palette) {
    std::filesystem::create_directories(dir);
    std::vector<Rgb> colours;
    for (const Rgba& c : palette.Entries()) colours.push_back(Rgb{c.r, c.g, c.b});
    for (const ModuleData::Picture& p : module.Pictures()) {
        std::string path = dir + "/" + std::to_string(module.Module() * 1000 + p.number) + ".png";
        if (!base::WriteIndexedPng(path, p.image.width, p.image.height, palette.Remap(p.image, p.options), colours)) {
            throw std::runtime_error("cannot write " + path);
        }
    }
}

// The palette quantiser spreads its sums over OpenMP threads, whose number would
// change its results from one machine to another: it runs on one thread. The
// thread count is read when the library loads, so the builder starts itself again
// with it set (no shell; the same program and arguments).
void RunOnOneThread(char** argv) {
    const char* threads = std::getenv("OMP_NUM_THREADS");
    if (threads && std::string(threads) == "1") return;
    setenv("OMP_NUM_THREADS", "1", 1);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "databuilder: cannot restart on one thread; building anyway\n");
}

// Ends the builder without exit handlers: fontconfig and pango, under librsvg, keep
// caches (some made on their own threads) for the life of the process, which a
// leak-checking build would report at exit as the builder's failure. Everything
// the builder writes is closed by then.
[[noreturn]] void Finish(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

int Build(const std::string& contentDir, const std::string& outputDir, const std::string& picturesDir) {
    BuildContext context{WithSlash(contentDir), WithSlash(outputDir)};
    ModuleData module0(0);
    ModuleData module4(4);
    AddSceneArt(context, module0, module4);
    AddDialogArt(context, module0);
    AddCharacters(context, module4);
    AddFieldView(context, module4);
    AddFieldSprites(context, module4);
    AddPuzzles(context, module4);
    AddSpeech(context, module4);
    AddSounds(context, module0, module4);

    std::vector<const RgbaImage*> art;
    for (const ModuleData* m : {&module0, &module4}) {
        for (const ModuleData::Picture& p : m->Pictures()) {
            if (!p.options.dialogArt) art.push_back(&p.image);
        }
    }
    TitlePalette palette = TitlePalette::FromPictures(art);
    std::filesystem::create_directories(context.outputDir);
    for (const ModuleData* m : {&module0, &module4}) {
        std::string name = "MrblKnt" + std::to_string(m->Module()) + ".res";
        WriteAtomically(context.OutputPath(name), ModuleFile(*m, palette).Bytes());
        if (!picturesDir.empty()) WritePictures(picturesDir, *m, palette);
    }
    WriteHelpFile(context);
    return 0;
}

// Runs work and ends the builder: status 0, or 1 with the error on standard error.
template <class Work>
[[noreturn]] void RunAndFinish(Work work) {
    try {
        work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "databuilder: %s\n", e.what());
        Finish(1);
    }
    Finish(0);
}

void WriteTemplate(const std::string& contentDir, const std::string& file) {
    const std::string text = MakePoTemplate(TranslatableTexts(contentDir), "marbleknot");
    WriteAtomically(file, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteLanguage(const std::string& code, const std::string& contentDir, const std::string& poDir,
                   const std::string& outputDir) {
    if (!titledata::FindLanguage(code) || code == titledata::kSourceLanguage) {
        throw std::runtime_error("\"" + code + "\" is none of the title's translated languages");
    }
    BuildContext context{WithSlash(contentDir), WithSlash(outputDir)};
    const std::string dir = WithSlash(poDir);
    const auto items = BuildLanguage(SoundOptionsFor(context), {dir + code + ".po", dir + code + ".voices.tsv"});
    ResFileWriter writer;
    for (const BuiltItem& item : items) {
        std::string error;
        if (!writer.Add(item.tag, static_cast<uint16_t>(item.module * 1000 + item.number), item.bytes, &error)) {
            throw std::logic_error(error);
        }
    }
    std::filesystem::create_directories(context.outputDir);
    WriteAtomically(context.OutputPath("MrblKnt4-" + code + ".res"), writer.Bytes());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--icons") {
        if (args.size() != 4) {
            std::fprintf(stderr, "usage: databuilder --icons SVG NAME OUTPUT_DIR\n");
            return 2;
        }
        RunAndFinish([&] { WriteAppIcons(args[1], args[2], args[3]); });
    }
    if (!args.empty() && args[0] == "--template") {
        if (args.size() != 3) {
            std::fprintf(stderr, "usage: databuilder --template CONTENT_DIR FILE\n");
            return 2;
        }
        RunAndFinish([&] { WriteTemplate(args[1], args[2]); });
    }
    if (!args.empty() && args[0] == "--language") {
        if (args.size() != 5) {
            std::fprintf(stderr, "usage: databuilder --language CODE CONTENT_DIR PO_DIR OUTPUT_DIR\n");
            return 2;
        }
        RunAndFinish([&] { WriteLanguage(args[1], args[2], args[3], args[4]); });
    }
    std::string picturesDir;
    if (args.size() == 4 && args[2] == "--pictures") {
        picturesDir = args[3];
        args.resize(2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: databuilder CONTENT_DIR OUTPUT_DIR [--pictures DIR]\n"
                             "       databuilder --icons SVG NAME OUTPUT_DIR\n"
                             "       databuilder --template CONTENT_DIR FILE\n"
                             "       databuilder --language CODE CONTENT_DIR PO_DIR OUTPUT_DIR\n");
        return 2;
    }
    RunOnOneThread(argv);
    auto start = std::chrono::steady_clock::now();
    try {
        Build(args[0], args[1], picturesDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "databuilder: %s\n", e.what());
        Finish(1);
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("databuilder: title data written to %s in %lld ms\n", args[1].c_str(), static_cast<long long>(ms));
    Finish(0);
}
