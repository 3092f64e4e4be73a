// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity's integer tables ('IN#' items): a little-endian signed 16-bit count
// followed by that many signed 16-bit values. Tables come from the title's data, so
// every read is bounds-checked: a value past the end reads as a fallback.

#include <cstdint>
#include <span>
#include <vector>

class IntTable {
public:
    IntTable() = default;
    explicit IntTable(std::vector<int16_t> values) : values_(std::move(values)) {}

    // The values of an item; a count larger than the bytes that follow is cut to
    // the whole values present, a negative count gives none.
    static IntTable Parse(std::span<const uint8_t> item);
    // Loads item number (module-relative) through the activity calls; empty when
    // the item is missing or unreadable.
    static IntTable Load(int16_t number);

    size_t Size() const { return values_.size(); }
    // Whole records of width values.
    size_t Records(size_t width) const { return width ? values_.size() / width : 0; }
    int16_t At(size_t index, int16_t fallback = 0) const {
        return index < values_.size() ? values_[index] : fallback;
    }
    // Value k of record r, records being width values long.
    int16_t At(size_t record, size_t width, size_t k, int16_t fallback = 0) const {
        return At(record * width + k, fallback);
    }
    std::span<const int16_t> Values() const { return values_; }

private:
    std::vector<int16_t> values_;
};
