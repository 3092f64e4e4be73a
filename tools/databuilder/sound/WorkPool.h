// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs many independent pieces of work a few at a time: the lines of speech each
// take their own synthesiser and encoder, and none depends on another, so a
// language is made on every core of the machine instead of one.

#include <cstddef>
#include <functional>

namespace databuilder {

// How many pieces run at once by default: the machine's cores (at least one).
unsigned DefaultWorkers();

// Calls work(0) .. work(count - 1), each exactly once, on at most `workers`
// threads, and returns when all have ended. Each call must write only its own
// results. When calls throw, the one of the lowest index is thrown again here,
// after every call has ended, so the message does not depend on timing.
void RunEach(size_t count, const std::function<void(size_t)>& work, unsigned workers = DefaultWorkers());

}  // namespace databuilder
