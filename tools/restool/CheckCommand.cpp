// SPDX-License-Identifier: GPL-3.0-or-later
// check: lists every item that the engine and the activity name and that the title
// data in a folder lacks, and the items there that the title cannot use as they are;
// then the same for every language file in the folder ("MrblKnt4-fr.res") in front
// of the shared files, and whether each language file holds its own copy of every
// spoken and written item of the shared data and nothing else.

#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tools/restool/Commands.h"
#include "activity/DataCheck.h"
#include "activity/RequiredItems.h"
#include "titledata/Languages.h"

namespace restool {

namespace {

constexpr std::array<int, 2> kModules = {0, 4};

// The module files of a folder, each open or not.
class TitleFiles {
public:
    explicit TitleFiles(std::string folder) {
        if (!folder.empty() && folder.back() != '/') folder.push_back('/');
        folder_ = folder;
        for (int m : kModules) {
            auto files = std::make_unique<CResMgr>();
            std::string path = folder + "MrblKnt" + std::to_string(m) + ".res";
            if (!files->Open(path)) {
                std::fprintf(stderr, "restool: %s: %s\n", path.c_str(), DescribeResOpenError(files->LastOpenError()));
            }
            files_[static_cast<size_t>(m)] = std::move(files);
        }
    }

    std::optional<std::vector<uint8_t>> Read(const std::string& tag, int number) {
        size_t module = static_cast<size_t>(number / 1000);
        if (module >= files_.size() || !files_[module]) return std::nullopt;
        ResEntry* entry = files_[module]->Find(TagCode(tag), number);
        if (!entry) return std::nullopt;
        std::vector<uint8_t> bytes(entry->size);
        entry->position = 0;
        if (entry->size != 0 && !files_[module]->Read(bytes.data(), *entry, entry->size)) return std::nullopt;
        return bytes;
    }

    bool Has(const std::string& tag, int number) {
        size_t module = static_cast<size_t>(number / 1000);
        return module < files_.size() && files_[module] && files_[module]->Find(TagCode(tag), number) != nullptr;
    }

    // The language file of module m for code, when the folder holds one: true
    // when it is there and opened in front of the module's file. A file that is
    // there but cannot be read is reported.
    bool UseLanguage(int m, std::string_view code, bool* damaged) {
        CResMgr* shared = files_[static_cast<size_t>(m)].get();
        const std::string path = Path(m, code);
        *damaged = false;
        if (!shared || !shared->IsOpen()) return false;
        if (shared->OpenLanguageFile(path)) return true;
        if (shared->LanguageFileError() == ResOpenError::NotFound) return false;
        std::printf("damaged %s: %s\n", path.c_str(), DescribeResOpenError(shared->LanguageFileError()));
        *damaged = true;
        return false;
    }

    // The file of module m; with a language code, that language's file.
    std::string Path(int m, std::string_view code) const {
        return folder_ + "MrblKnt" + std::to_string(m) + (code.empty() ? "" : "-" + std::string(code)) + ".res";
    }

private:
    std::string folder_;
    std::array<std::unique_ptr<CResMgr>, 5> files_;
};

struct Counts {
    int missing = 0;
    int damaged = 0;
};

// The items the title names that the files lack, and those it cannot use.
Counts CheckItems(TitleFiles& files, const std::string& prefix) {
    using titledata::DataFault;
    using titledata::RequiredItem;
    // The items read, kept for as long as the list is being made and checked.
    std::deque<std::vector<uint8_t>> held;
    titledata::ItemReader read = [&files, &held](const std::string& tag,
                                                 int number) -> std::optional<std::span<const uint8_t>> {
        auto bytes = files.Read(tag, number);
        if (!bytes) return std::nullopt;
        return held.emplace_back(std::move(*bytes));
    };
    const titledata::RequiredItemList items = titledata::RequiredItems(read);
    Counts counts;
    for (const RequiredItem& item : items) {
        if (files.Has(item.tag, item.number)) continue;
        std::printf("%smissing %s %d (%s: %.*s)\n", prefix.c_str(), item.tag.c_str(), item.number,
                    titledata::OwnerName(item.owner), static_cast<int>(item.why.size()), item.why.data());
        ++counts.missing;
    }
    auto has = [&files](const std::string& tag, int number) { return files.Has(tag, number); };
    for (const DataFault& fault : titledata::FindDataFaults(items, read, has)) {
        if (!files.Has(fault.tag, fault.number)) continue;  // listed as missing above
        std::printf("%sdamaged %s\n", prefix.c_str(), fault.Text().c_str());
        ++counts.damaged;
    }
    return counts;
}

// A language's items: its spoken lines (with their lip sync and captions) and its
// written lines. The art, music and tables are the shared file's alone.
bool IsLanguageTag(uint32_t tag) {
    for (const char* t : {"SND", "CUE", "CAP", "IST"}) {
        if (tag == TagCode(t)) return true;
    }
    return false;
}

// Every spoken line of the shared file (a sound with a caption) and every string
// list has its own copy in the language file, which holds nothing else.
Counts CheckLanguageCoverage(CResMgr& shared, CResMgr& language, const std::string& prefix) {
    Counts counts;
    for (const ResEntry& e : shared.Entries()) {
        const bool spoken = shared.Find(TagCode("CAP"), static_cast<int>(e.number)) != nullptr &&
                            (e.tag == TagCode("SND") || e.tag == TagCode("CUE") || e.tag == TagCode("CAP"));
        if (!spoken && e.tag != TagCode("IST")) continue;
        if (language.Find(e.tag, static_cast<int>(e.number))) continue;
        std::printf("%smissing %s %u (the shared data's %s, untranslated)\n", prefix.c_str(), TagText(e.tag).c_str(),
                    e.number, spoken ? "spoken line" : "written lines");
        ++counts.missing;
    }
    for (const ResEntry& e : language.Entries()) {
        if (IsLanguageTag(e.tag)) continue;
        std::printf("%sdamaged %s %u (not a spoken or written item: it belongs in the shared data)\n", prefix.c_str(),
                    TagText(e.tag).c_str(), e.number);
        ++counts.damaged;
    }
    return counts;
}

}  // namespace

int Check(Args args) {
    if (args.size() != 1) return UsageError("check");
    TitleFiles files(args[0]);
    Counts shared = CheckItems(files, "");
    int missing = shared.missing;
    int damaged = shared.damaged;
    for (const titledata::Language& language : titledata::kLanguages) {
        if (language.code == titledata::kSourceLanguage) continue;
        bool unreadable = false;
        const bool present = files.UseLanguage(4, language.code, &unreadable);
        damaged += unreadable ? 1 : 0;
        if (!present) continue;
        const std::string prefix = "language " + std::string(language.code) + ": ";
        Counts own = CheckItems(files, prefix);
        CResMgr sharedFile, languageFile;
        if (sharedFile.Open(files.Path(4, "")) && languageFile.Open(files.Path(4, language.code))) {
            Counts coverage = CheckLanguageCoverage(sharedFile, languageFile, prefix);
            own.missing += coverage.missing;
            own.damaged += coverage.damaged;
        }
        missing += own.missing;
        damaged += own.damaged;
        if (own.missing == 0 && own.damaged == 0) std::printf("%scomplete\n", prefix.c_str());
    }
    if (missing == 0 && damaged == 0) {
        std::printf("complete\n");
        return 0;
    }
    if (missing > 0) std::printf("%d items missing\n", missing);
    if (damaged > 0) std::printf("%d items damaged\n", damaged);
    return 1;
}

}  // namespace restool
