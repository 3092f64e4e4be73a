// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes resource data files: items may be added in any order; the directory is
// written sorted by tag code and then number, as readers require.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ResFileWriter {
public:
    // False with a reason when the tag is not three or four printable characters or
    // when the (tag, number) pair was added before.
    bool Add(std::string_view tag, uint16_t number, std::vector<uint8_t> data, std::string* error = nullptr);
    bool Contains(std::string_view tag, uint16_t number) const;
    size_t Count() const { return items_.size(); }

    std::vector<uint8_t> Bytes() const;
    bool WriteFile(const std::string& path, std::string* error = nullptr) const;

private:
    struct Item {
        std::string tag;
        std::vector<uint8_t> data;
    };
    // Keyed by (tag code, number): iteration order is directory order.
    std::map<std::pair<uint32_t, uint16_t>, Item> items_;
};
