// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource error of the picture readers when they can say why a picture is
// refused, for tools that tell a person.

#include "graphics/Exceptions.h"

class CPictureFormatError : public CVtrExceptionResource {
public:
    explicit CPictureFormatError(const char* reason) : reason_(reason) {}
    // A fixed text.
    const char* Reason() const noexcept { return reason_; }

private:
    const char* reason_;
};
