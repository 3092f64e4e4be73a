// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/IntTable.h"

#include "base/ByteOrder.h"
#include "calls/VtrCalls.h"
#include "resources/TagCode.h"

// Parse takes the count from the first two bytes and reads each value after it at byte 2 + 2i.
IntTable IntTable::Parse(std::span<const uint8_t> item) {
    if (item.size() < 2) return {};
    const int count = le::S16(item, 0);
    const size_t present = (item.size() - 2) / 2;
    // For example, an 8-byte item with count 5 holds 3 whole values, so 3 are read. An odd
    // trailing byte is dropped by the halving.
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), present) : 0;
    std::vector<int16_t> values(n);
    for (size_t i = 0; i < n; ++i) values[i] = le::S16(item, 2 + 2 * i);
    return IntTable(std::move(values));
}

IntTable IntTable::Load(int16_t number) {
    uint32_t size = 0;
    uint8_t* buffer = VtrLoadData(TagCode("IN#"), number, &size);
    if (!buffer) return {};
    IntTable table = Parse(std::span<const uint8_t>(buffer, size));
    // Parse has already copied the values into the table's own vector, so the buffer can be freed
    // before the table is returned.
    VtrFreeData(buffer);
    return table;
}
