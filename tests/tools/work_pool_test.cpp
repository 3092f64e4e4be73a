// SPDX-License-Identifier: GPL-3.0-or-later
// The pool that makes a language's lines on every core: every line is made once,
// whatever the number of workers, and a failure is reported the same way each run.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/databuilder/sound/WorkPool.h"

namespace db = databuilder;

namespace {

TEST(WorkPool, EveryPieceRunsExactlyOnceWhateverTheWorkers) {
    struct Case {
        size_t count;
        unsigned workers;
    };
    for (auto [count, workers] : {Case{0, 2}, Case{1, 4}, Case{9, 1}, Case{9, 3}, Case{50, 8}, Case{5, 0}}) {
        std::vector<std::atomic<int>> runs(count);
        db::RunEach(count, [&](size_t i) { ++runs[i]; }, workers);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " pieces, " << workers << " workers";
    }
}

TEST(WorkPool, TheLowestFailingPieceIsThrownAfterEveryPieceEnded) {
    for (unsigned workers : {1u, 2u, 4u}) {
        std::vector<std::atomic<int>> runs(12);
        try {
            db::RunEach(
                runs.size(),
                [&](size_t i) {
                    ++runs[i];
                    if (i == 9 || i == 4) throw std::runtime_error("piece " + std::to_string(i));
                },
                workers);
            ADD_FAILURE() << "no failure thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "piece 4") << workers << " workers";
        }
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

}  // namespace
