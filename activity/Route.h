// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route a guided puzzle expects the walker to follow: a list of nodes, each a
// cell and the button that leads on to the next node (-100 in the last), with a
// cursor at the node the walker has reached; and the pictures of the route's trail
// (a marker, footprints and arrows), which guided walk lays out and reveals.

#include <array>
#include <cstdint>
#include <list>

#include "activity/Field.h"
#include "calls/VtrCalls.h"

struct RouteNode {
    Cell cell;
    int16_t button = -100;
};

class Route {
public:
    static constexpr int kTrailPictures = 20;
    static constexpr int16_t kNoButton = -100;

    Route();
    ~Route();
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;

    // Empties the list and starts it with one node at a cell; the cursor is there.
    void Start(Cell cell);
    // Sets the last node's button and appends a node at the cell it leads to.
    void Append(int16_t button, Cell cell);
    void Clear();
    bool Empty() const { return nodes.empty(); }
    size_t Size() const { return nodes.size(); }

    // The node the walker has reached; null when the list is empty.
    const RouteNode* Cursor() const;
    bool CursorAtFirst() const;
    // Moves the cursor to the next node (it stays on the last).
    void Advance();
    const std::list<RouteNode>& Nodes() const { return nodes; }

    // Hides the marker and every footprint and arrow, drops their remaps and sets
    // the count of placed footprints to 0.
    void HideTrail();

    CVtrAnim* marker = nullptr;
    std::array<CVtrAnim*, kTrailPictures> footprints{};
    std::array<CVtrAnim*, kTrailPictures> arrows{};
    int16_t footprintsPlaced = 0;

private:
    std::list<RouteNode> nodes;
    std::list<RouteNode>::iterator cursor = nodes.end();
};
