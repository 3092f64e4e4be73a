// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the title's data made before the activity starts, over the default
// data: reading the items the activity requires, following what they name, and
// checking the essential ones. It runs once a start; its time adds to the start.

#include <benchmark/benchmark.h>

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "activity/DataCheck.h"
#include "activity/RequiredItems.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"

namespace {

// Modules 0 and 4 of the default data, read as the title reads them: each item
// found, then read whole into a buffer kept until the check is over.
class DefaultData {
public:
    DefaultData() {
        for (int m : {0, 4}) files_[m].Open(std::string(TITLE_DATA_DIR) + "/MrblKnt" + std::to_string(m) + ".res");
    }
    bool Ready() { return files_[0].IsOpen() && files_[4].IsOpen(); }
    ResEntry* Find(const std::string& tag, int number) {
        const int module = number / 1000;
        return module < 10 ? files_[module].Find(TagCode(tag), number) : nullptr;
    }
    std::optional<std::span<const uint8_t>> Read(const std::string& tag, int number) {
        ResEntry* entry = Find(tag, number);
        if (!entry) return std::nullopt;
        std::vector<uint8_t>& bytes = held.emplace_back(entry->size);
        entry->position = 0;
        if (entry->size != 0 && !entry->owner->Read(bytes.data(), *entry, entry->size)) return std::nullopt;
        bytesRead += entry->size;
        return std::span<const uint8_t>(bytes);
    }

    std::deque<std::vector<uint8_t>> held;
    int64_t bytesRead = 0;

private:
    CResMgr files_[10];
};

void BM_DataCheckOfTheDefaultData(benchmark::State& state) {
    DefaultData data;
    if (!data.Ready()) {
        state.SkipWithError("the default data is not built");
        return;
    }
    size_t faults = 0;
    size_t required = 0;
    for (auto _ : state) {
        data.held.clear();
        const titledata::ItemReader read = [&data](const std::string& tag, int number) { return data.Read(tag, number); };
        const titledata::RequiredItemList items = titledata::RequiredItems(read);
        faults += titledata::FindDataFaults(items, read, [&data](const std::string& tag, int number) {
                      return data.Find(tag, number) != nullptr;
                  }).size();
        required = items.size();
    }
    state.counters["required"] = static_cast<double>(required);
    state.counters["faults"] = static_cast<double>(faults);
    state.counters["bytes_read"] =
        benchmark::Counter(static_cast<double>(data.bytesRead), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DataCheckOfTheDefaultData)->Unit(benchmark::kMillisecond);

}  // namespace
