// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's own block of the preference file, which follows the framework's
// general part (resources/PrefsFormat.h). Pure byte work, no file access.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace titledata {

// The Marbleknot title's own block: 44 bytes kept as they are in memory. The adult
// options write an int16 print mode at offset 10 (1 colour, 2 colouring page or off)
// and a 16-bit word of access switches at offset 12: bit 0 captions, bit 1 speak
// each choice, bit 2 two-switch scanning, bit 3 wait longer on the first choice,
// bit 4 large highlight, bit 5 patterns on marbles, bit 6 hold the keys for the
// options, bit 7 "do not remember each child's level" (kept inverted, so that
// the option is on in every older file). Bytes 14, 15 and 16 hold the scanning's
// "accept a press after" and "ignore presses for" (each an index into its list of
// times) and "stop scanning after" (passes, 0 never). Every earlier version of the title left the block zero apart from
// the print mode, so an older file reads with both switches off; a reader that knows
// only the print mode keeps the word as it is and writes it back unchanged. The
// word's other bits are kept for later switches. Bytes 20..27 hold the code of the
// language chosen in the adult options (ASCII, NUL-padded; all NUL: follow the
// user's locale).
struct TitlePrefs {
    static constexpr size_t kSize = 44;
    static constexpr size_t kPrintModeOffset = 10;
    static constexpr size_t kAccessOffset = 12;
    static constexpr uint16_t kCaptionsBit = 1u << 0;
    static constexpr uint16_t kSpeakEachChoiceBit = 1u << 1;
    static constexpr uint16_t kTwoSwitchBit = 1u << 2;
    static constexpr uint16_t kFirstChoiceWaitBit = 1u << 3;
    static constexpr uint16_t kLargeHighlightBit = 1u << 4;
    static constexpr uint16_t kPatternsBit = 1u << 5;
    static constexpr uint16_t kHoldForOptionsBit = 1u << 6;
    static constexpr size_t kAcceptAfterOffset = 14;
    static constexpr size_t kIgnoreForOffset = 15;
    static constexpr size_t kStopAfterOffset = 16;
    static constexpr uint16_t kForgetLevelBit = 1u << 7;
    static constexpr size_t kLanguageOffset = 20;
    static constexpr size_t kLanguageSize = 8;

    std::array<uint8_t, kSize> bytes{};

    int16_t PrintMode() const;
    void SetPrintMode(int16_t mode);
    bool Captions() const { return (AccessWord() & kCaptionsBit) != 0; }
    void SetCaptions(bool on) { SetAccessBit(kCaptionsBit, on); }
    bool SpeakEachChoice() const { return (AccessWord() & kSpeakEachChoiceBit) != 0; }
    void SetSpeakEachChoice(bool on) { SetAccessBit(kSpeakEachChoiceBit, on); }
    bool Patterns() const { return (AccessWord() & kPatternsBit) != 0; }
    void SetPatterns(bool on) { SetAccessBit(kPatternsBit, on); }
    bool TwoSwitch() const { return (AccessWord() & kTwoSwitchBit) != 0; }
    void SetTwoSwitch(bool on) { SetAccessBit(kTwoSwitchBit, on); }
    bool FirstChoiceWait() const { return (AccessWord() & kFirstChoiceWaitBit) != 0; }
    void SetFirstChoiceWait(bool on) { SetAccessBit(kFirstChoiceWaitBit, on); }
    bool LargeHighlight() const { return (AccessWord() & kLargeHighlightBit) != 0; }
    void SetLargeHighlight(bool on) { SetAccessBit(kLargeHighlightBit, on); }
    bool HoldForOptions() const { return (AccessWord() & kHoldForOptionsBit) != 0; }
    void SetHoldForOptions(bool on) { SetAccessBit(kHoldForOptionsBit, on); }
    // One byte of the block, as it is stored.
    uint8_t Byte(size_t offset) const { return bytes[offset]; }
    void SetByte(size_t offset, uint8_t value) { bytes[offset] = value; }
    // Each set's level, streak and recent goals come back when the child returns.
    bool RememberLevel() const { return (AccessWord() & kForgetLevelBit) == 0; }
    void SetRememberLevel(bool on) { SetAccessBit(kForgetLevelBit, !on); }
    // The stored language's code, up to its first NUL; "" to follow the locale.
    std::string LanguageCode() const;
    // Stores code (at most kLanguageSize bytes are kept), NUL-padded.
    void SetLanguageCode(std::string_view code);
    bool operator==(const TitlePrefs&) const = default;

private:
    uint16_t AccessWord() const;
    void SetAccessBit(uint16_t bit, bool on);
};

}  // namespace titledata
