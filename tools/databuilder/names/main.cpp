// SPDX-License-Identifier: GPL-3.0-or-later
// soundnames CONTENT_DIR HEADER: writes the header of named sound numbers from the
// content tables. The header is rewritten only when its text changes, so that the
// code that includes it is not rebuilt for a change of words or music.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/databuilder/names/SoundNames.h"

namespace {

std::string Existing(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundnames CONTENT_DIR HEADER\n");
        return 2;
    }
    try {
        const std::filesystem::path header = argv[2];
        const std::string text = databuilder::MakeSoundNamesHeader(databuilder::NamedSounds(argv[1]), databuilder::NamedClues(argv[1]));
        if (Existing(header) == text) return 0;
        if (header.has_parent_path()) std::filesystem::create_directories(header.parent_path());
        const std::filesystem::path temporary = header.string() + ".new";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, header);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundnames: %s\n", e.what());
        return 1;
    }
    return 0;
}
