// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the reward scenes: balloons, fireworks, butterflies, confetti with a
// rainbow, and a hopping bunny with its carrot. Each has its origin where its script
// moves it: balloons and confetti by their top middle, bursts and butterflies by
// their middle, the bunny and the carrot by their feet.

#include "tools/databuilder/WalkerArt.h"

namespace databuilder {

OriginPicture PaintBalloons(bool bunch);
// Frame 0..3 of a burst in one of two colour sets.
OriginPicture PaintFirework(int frame, int colours);
// Wings open (frame 0) or closed (1), yellow (colours 0) or pink (1).
OriginPicture PaintButterfly(int frame, int colours);
// Frame 0..2 of falling confetti across the view.
OriginPicture PaintConfetti(int frame);
OriginPicture PaintRainbow();
// Sitting (frame 0) or in mid-hop (1).
OriginPicture PaintBunny(int frame);
OriginPicture PaintCarrot();

}  // namespace databuilder
