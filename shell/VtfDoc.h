// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The framework's document: the title keeps no document data.

class CVtfDoc {};
