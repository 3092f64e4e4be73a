// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading "CAP" items, the words of a spoken sound, from a module's resource file;
// their layout is the title data's (titledata/CaptionItem.h).

#include <optional>
#include <string>

#include "titledata/CaptionItem.h"

class CResMgr;

using titledata::EncodeCaptionItem;
using titledata::kMaxCaptionBytes;
using titledata::ParseCaptionItem;

// The caption of absolute sound number `number` in a module's resource file;
// nullopt when the file has no "CAP" item of that number or the item is damaged.
std::optional<std::string> ReadCaptionItem(CResMgr& files, int number);
