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

// A resource could not be read where the engine cannot go on without it. The
// reader may say why, for tools that tell a person.
class CVtrExceptionResource : public CVtrExceptionBase {
public:
    CVtrExceptionResource() = default;
    explicit CVtrExceptionResource(const char* reason) : reason_(reason) {}
    const char* what() const noexcept override { return "CVtrExceptionResource"; }
    // A fixed text, or nullptr when the reader gave none.
    const char* Reason() const noexcept { return reason_; }

private:
    const char* reason_ = nullptr;
};
