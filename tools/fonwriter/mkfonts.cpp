// SPDX-License-Identifier: GPL-3.0-or-later
// mkfonts: writes the title's font file. Run by the build.
//
//   mkfonts OUT.FON [COPY...]   the file, and copies of it

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/fonwriter/TitleFonts.h"

// Exits with 2 on wrong usage and 1 when no source font is found, the build fails or a copy cannot
// be written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkfonts OUT.FON [COPY...]\n");
        return 2;
    }
    // Searches the default font folders.
    auto sources = fonwriter::FindSourceFonts();
    if (!sources) {
        std::fprintf(stderr, "mkfonts: neither SIL Andika nor DejaVu Sans is installed "
                             "(scripts/install-deps.sh installs them)\n");
        return 1;
    }
    std::string error;
    // Built once; every copy is the same byte sequence.
    auto bytes = fonwriter::BuildTitleFontFile(*sources, &error);
    if (!bytes) {
        std::fprintf(stderr, "mkfonts: %s\n", error.c_str());
        return 1;
    }
    // Every argument is a destination; the first write that fails stops the run, leaving later
    // paths unwritten.
    for (int i = 1; i < argc; ++i) {
        std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        // Closed before the check so that a failure while flushing the buffered bytes is also
        // caught.
        out.close();
        if (!out) {
            std::fprintf(stderr, "mkfonts: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
