// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource layer asks before opening or closing a resource file whether the
// title's medium is present, and after a failed operation whether to try again.
// Start-up installs the real prompts; until then the medium counts as present and a
// failure is final.

class IMediaGuard {
public:
    virtual ~IMediaGuard() = default;
    // 1 when the medium is readable or the check does not apply, 0 when the user gave up.
    virtual int MediaCheck() = 0;
    // 0: try the failed operation again; 1: give up.
    virtual int MediaRetryPrompt() = 0;
    // Whether the title's medium is in place (it still holds the files found at
    // start). A file that is not there although the medium is in place is not one
    // of the title's files: no prompt for the medium can bring it.
    virtual bool MediumInPlace() = 0;
};

class NoMediaGuard final : public IMediaGuard {
public:
    int MediaCheck() override { return 1; }
    int MediaRetryPrompt() override { return 1; }
    bool MediumInPlace() override { return true; }
};
