// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ResItem.h"

#include "resources/ResMgr.h"
#include "resources/ResidentItemList.h"
#include "resources/ResourceHost.h"

CMemChunk::~CMemChunk() {
    // Leaves the host's resident list so that no later purge reaches a destroyed item.
    if (host) host->ResidentItems().Remove(this);
}

ResEntry* CResItem::FindEntry() {
    if (entry || !host) return entry;
    int resolved = host->ResolveResId(number);
    CResMgr* files = host->GetResMgr(resolved);
    // On a miss entry stays null, and the next call searches again.
    if (files) entry = files->Find(GetType(), resolved);
    return entry;
}
