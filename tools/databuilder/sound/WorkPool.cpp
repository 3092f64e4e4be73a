// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/WorkPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace databuilder {

// hardware_concurrency returns 0 when the count is unknown, and that becomes 1.
unsigned DefaultWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

void RunEach(size_t count, const std::function<void(size_t)>& work, unsigned workers) {
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // Each worker claims the next index from the shared counter, so no index runs twice, and
        // it stops once the counter passes count.
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    // There is at most one thread per piece: 8 workers and 3 pieces give 3 threads, two new ones
    // plus this one. A count of 0 starts none.
    const size_t threads = std::min<size_t>(std::max(workers, 1u), count);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();  // this thread works too
    for (std::thread& thread : pool) thread.join();
    // Scanning in index order rethrows the failure of the lowest index.
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace databuilder
