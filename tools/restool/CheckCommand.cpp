// SPDX-License-Identifier: GPL-3.0-or-later
// check: lists every item that the engine and the activity name and that the title
// data in a folder lacks, and the items there that the title cannot use as they are.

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

namespace restool {

namespace {

constexpr std::array<int, 2> kModules = {0, 4};

// The module files of a folder, each open or not.
class TitleFiles {
public:
    explicit TitleFiles(std::string folder) {
        if (!folder.empty() && folder.back() != '/') folder.push_back('/');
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

private:
    std::array<std::unique_ptr<CResMgr>, 5> files_;
};

}  // namespace

int Check(Args args) {
    using titledata::DataFault;
    using titledata::RequiredItem;
    if (args.size() != 1) return UsageError("check");
    TitleFiles files(args[0]);
    // The items read, kept for as long as the list is being made and checked.
    std::deque<std::vector<uint8_t>> held;
    titledata::ItemReader read = [&files, &held](const std::string& tag,
                                                 int number) -> std::optional<std::span<const uint8_t>> {
        auto bytes = files.Read(tag, number);
        if (!bytes) return std::nullopt;
        return held.emplace_back(std::move(*bytes));
    };
    const titledata::RequiredItemList items = titledata::RequiredItems(read);
    int missing = 0;
    for (const RequiredItem& item : items) {
        if (files.Has(item.tag, item.number)) continue;
        std::printf("missing %s %d (%s: %.*s)\n", item.tag.c_str(), item.number, titledata::OwnerName(item.owner),
                    static_cast<int>(item.why.size()), item.why.data());
        ++missing;
    }
    // Items that are there but that the title cannot use as they are.
    int damaged = 0;
    auto has = [&files](const std::string& tag, int number) { return files.Has(tag, number); };
    for (const DataFault& fault : titledata::FindDataFaults(items, read, has)) {
        if (!files.Has(fault.tag, fault.number)) continue;  // listed as missing above
        std::printf("damaged %s\n", fault.Text().c_str());
        ++damaged;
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
