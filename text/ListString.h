// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "IST" string lists: a 16-bit header (not used), then NUL-terminated strings one
// after another; the last string may end at the item's end without a NUL.

#include <cstdint>
#include <span>
#include <string>

class IResourceHost;

// The n-th string (counting from 1) of a list's bytes; empty when it holds fewer.
std::string ListStringAt(std::span<const uint8_t> item, int n);

// The n-th string of "IST" item `number` (module-relative numbers resolved);
// empty when the item is missing, unreadable or holds fewer strings.
std::string GetListString(IResourceHost& resources, int number, int n);
