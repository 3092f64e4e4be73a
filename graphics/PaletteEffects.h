// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping the class-wide colour table in step with a palette, and the two palette
// fades. Fades animate entries 10..245 of the view's hardware palette, paced by
// engine ticks of the clock given, and block until they are over.

class CPalId;
class PaletteItem;
namespace platform {
class IClock;
}
class PaletteItem;

// Fills the SharedColorTable of CDibG from the palette's 256 entries.
void SetSharedPalette(const CPalId& palette);

// Fades entries 10..245 to black over duration ticks; entry keep (unless 0) keeps
// its colour until the end, then turns black with the rest.
void FadeOut(PaletteItem& item, platform::IClock& clock, int duration, int keep);
// Fades entries 10..245 from black to the item's colours. start is where the fade
// begins (in ticks), end where it stops (-1: the duration). A duration of 0 sets the
// colours at once.
void FadeIn(PaletteItem& item, platform::IClock& clock, int duration, int start, int end, int keep);
