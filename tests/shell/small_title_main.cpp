// SPDX-License-Identifier: GPL-3.0-or-later
// mk_small_title DIR: writes the small title of the tests (module 0 and module 4)
// into DIR, for tests that run the program from scripts.
#include <cstdio>
#include <string>

#include "tests/support/TitleData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mk_small_title DIR\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    test::WriteSmallTitle(folder);
    return 0;
}
