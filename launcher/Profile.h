// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an INI-format settings file the way the classic profile calls do:
// section and key names compared without regard to ASCII case, the default when a
// key is absent, values cut to what fits a 260-character buffer.
//
// Used by the launcher's main thread only: load once, then query.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

class Profile {
public:
    // Size of the buffer values are read into; a value keeps at most one less.
    static constexpr size_t kValueBuffer = 260;
    // Longest part of a settings file that is read; the rest is ignored, so a
    // huge or endless file cannot stall the launcher.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    Profile() = default;
    // Parses the text of a settings file (any bytes).
    static Profile Parse(std::span<const uint8_t> bytes);
    static Profile Parse(std::string_view text);
    // Reads a regular file; anything else (missing, a folder, a pipe, unreadable)
    // gives an empty profile.
    static Profile Load(const std::string& path);
    // As Load; `problem` says why nothing was read ("" when the file was read).
    static Profile Load(const std::string& path, std::string& problem);

    // The value of [section] key, or `fallback` when there is none; either way cut
    // at the first NUL and to kValueBuffer - 1 bytes. A value wholly enclosed in
    // matching single or double quotes loses them.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback) const;
    // The value read as a decimal integer (leading blanks, a sign, digits up to the
    // first other character; none gives 0), saturated to the range of int64_t. An
    // absent or empty value gives `fallback`.
    int64_t GetInt(std::string_view section, std::string_view key, int64_t fallback) const;

private:
    // A piece of the settings text: offset and length.
    struct Piece {
        size_t at = 0;
        size_t size = 0;
    };
    struct Entry {
        Piece key;
        Piece value;
    };
    // A section's entries are entries_[firstEntry, endEntry).
    struct Section {
        Piece name;
        size_t firstEntry = 0;
        size_t endEntry = 0;
    };
    // Pieces are made by Parse from the text itself, so they always lie inside it.
    std::string_view View(Piece piece) const { return std::string_view(text_.data() + piece.at, piece.size); }
    // The first entry of that name in any section of that name, in file order.
    const Entry* Find(std::string_view section, std::string_view key) const;

    // The text read; names and values are pieces of it (no string per entry).
    std::string text_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
};

// Reads a decimal integer as GetInt does; `text` must not be empty.
int64_t ParseProfileInt(std::string_view text);

}  // namespace launcher
