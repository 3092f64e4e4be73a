// SPDX-License-Identifier: GPL-3.0-or-later
// Finding items in a large directory and reading item bytes.

#include <benchmark/benchmark.h>

#include <random>

#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tests/support/TestSupport.h"

namespace {

// Ten tags, used in turn by item index, so each number carries each tag once.
const char* const kTags[] = {"ANI", "CUE", "HT#", "IN#", "IST", "PAL", "PNT", "SND", "SP#", "SPR"};

// 1000 items over ten tags, each of itemSize bytes.
std::string MakeFile(const test::TempDir& dir, int items, size_t itemSize) {
    ResFileWriter writer;
    // Item i gets tag kTags[i % 10] and number 4000 + i / 10; item 257 is "SND" 4025, and 1000
    // items cover numbers 4000 to 4099 with no pair repeated.
    for (int i = 0; i < items; ++i) writer.Add(kTags[i % 10], static_cast<uint16_t>(4000 + i / 10), test::Pattern(itemSize));
    std::string path = dir.File("MrblKnt4.res");
    writer.WriteFile(path);
    return path;
}

void BM_Find1000(benchmark::State& state) {
    test::TempDir dir;
    CResMgr files;
    files.Open(MakeFile(dir, 1000, 4));
    std::mt19937 random(7);
    std::vector<std::pair<uint32_t, int>> keys;
    // Keys are made in advance so the generator is never timed; every one lies within the 1000
    // items, so every lookup hits.
    for (int i = 0; i < 4096; ++i) keys.emplace_back(TagCode(kTags[random() % 10]), 4000 + static_cast<int>(random() % 100));
    size_t i = 0;
    for (auto _ : state) {
        // 4096 is a power of two, so & 4095 wraps the index around the key table.
        auto& [tag, number] = keys[i++ & 4095];
        benchmark::DoNotOptimize(files.Find(tag, number));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Find1000);

// Reads 1 MB as 256 whole items of 4 KB, each with its own seek.
void BM_Read1MB(benchmark::State& state) {
    test::TempDir dir;
    CResMgr files;
    files.Open(MakeFile(dir, 256, 4096));
    std::vector<uint8_t> buffer(4096);
    for (auto _ : state) {
        for (const ResEntry& listed : files.Entries()) {
            // Every item is looked up again and its position reset to 0, so each read pays for a
            // find and starts at the beginning of its item.
            ResEntry* e = files.Find(listed.tag, static_cast<int>(listed.number));
            e->position = 0;
            files.Read(buffer.data(), *e, e->size);
        }
        benchmark::ClobberMemory();
    }
    // 256 items of 4096 bytes are 1,048,576 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * 256 * 4096);
}
BENCHMARK(BM_Read1MB);

}  // namespace
