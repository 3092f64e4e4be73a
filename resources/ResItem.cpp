#include "resources/ResItem.h"

#include "engine/VtrEngine.h"

CMemChunk::~CMemChunk() {
    if (theEngine) theEngine->residentItems.Remove(this);
}

ResEntry* CResItem::FindEntry() {
    if (entry || !theEngine) return entry;
    int resolved = theEngine->ResolveResId(number);
    CResMgr* files = theEngine->GetResMgr(resolved);
    if (files) entry = files->Find(GetType(), resolved);
    return entry;
}
