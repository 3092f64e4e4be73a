// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What loaded items ask of whoever owns the resource files: the absolute number of
// a module-relative one, the file that holds a number, and the memory budget their
// data is allocated from. The engine implements it; an item made without one finds
// nothing and allocates from the plain heap.
//
// User-interface thread only.

class CResMgr;
class ResidentItemList;

class IResourceHost {
public:
    virtual ~IResourceHost() = default;
    // Numbers below 1000 name an item of the running module; others are absolute.
    virtual int ResolveResId(int number) = 0;
    // The manager of the file holding absolute number; null when it is not open.
    virtual CResMgr* GetResMgr(int number) = 0;
    // The budget of item memory that can be purged and reloaded.
    virtual ResidentItemList& ResidentItems() = 0;
};
