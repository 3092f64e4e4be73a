// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The framework's exceptions. Anything derived from CVtrExceptionBase ends the run
// loop; the fatal-error guard turns other failures into a message and then raises
// CVtrExceptionExit.

#include <exception>

class CVtrExceptionBase : public std::exception {
public:
    const char* what() const noexcept override { return "CVtrExceptionBase"; }
    // The framework's report step; empty for every exception of this title.
    virtual void Report() const {}
};

// Ends the program through the application's run loop.
class CVtrExceptionExit : public CVtrExceptionBase {
public:
    const char* what() const noexcept override { return "CVtrExceptionExit"; }
};

// Memory ran out while loading or drawing.
class CVtrExceptionMemory : public CVtrExceptionBase {
public:
    const char* what() const noexcept override { return "CVtrExceptionMemory"; }
};

// A resource could not be read where the engine cannot go on without it.
class CVtrExceptionResource : public CVtrExceptionBase {
public:
    const char* what() const noexcept override { return "CVtrExceptionResource"; }
};
