// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classic virtual-key numbering in which keys reach the engine, and the key
// names of scripted runs.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::vk {

inline constexpr uint32_t Back = 0x08;
inline constexpr uint32_t Tab = 0x09;
inline constexpr uint32_t Return = 0x0D;
inline constexpr uint32_t Shift = 0x10;
inline constexpr uint32_t Control = 0x11;
inline constexpr uint32_t Menu = 0x12;  // Alt
inline constexpr uint32_t Escape = 0x1B;
inline constexpr uint32_t Space = 0x20;
inline constexpr uint32_t Prior = 0x21;
inline constexpr uint32_t Next = 0x22;
inline constexpr uint32_t End = 0x23;
inline constexpr uint32_t Home = 0x24;
inline constexpr uint32_t Left = 0x25;
inline constexpr uint32_t Up = 0x26;
inline constexpr uint32_t Right = 0x27;
inline constexpr uint32_t Down = 0x28;
inline constexpr uint32_t Insert = 0x2D;
inline constexpr uint32_t Delete = 0x2E;
inline constexpr uint32_t Digit0 = 0x30;  // '0'..'9' are 0x30..0x39
inline constexpr uint32_t LetterA = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr uint32_t Numpad0 = 0x60;
inline constexpr uint32_t Multiply = 0x6A;
inline constexpr uint32_t Add = 0x6B;
inline constexpr uint32_t Subtract = 0x6D;
inline constexpr uint32_t Decimal = 0x6E;
inline constexpr uint32_t Divide = 0x6F;
inline constexpr uint32_t F1 = 0x70;  // F1..F12 are 0x70..0x7B
inline constexpr uint32_t F10 = 0x79;
// Every button of a game controller (or of a joystick that is not one) comes as
// this key: a switch press while scanning, like the space bar.
inline constexpr uint32_t SwitchButton = 0xC3;
// The second button of a game controller (B, or a joystick's second button): the
// second switch of two-switch scanning; otherwise a switch press like any button.
inline constexpr uint32_t SwitchButton2 = 0xC4;

// A letter, a digit, space, return, escape, tab, f1..f10, add, subtract, left,
// right, up, down, button (a game-controller button), button2 (its second button)
// (case-insensitive); nothing
// for any other name.
std::optional<uint32_t> FromName(std::string_view name);

// The letter or digit a key stands for (its mnemonic in menus and dialogs); 0 for
// any other key.
inline char LetterOf(uint32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<char>(key);
    return 0;
}

}  // namespace platform::vk
