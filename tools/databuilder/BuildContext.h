#pragma once
// What every producer of title data is given: where the sources are, where the
// built files go, and random numbers that are the same on every run.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace databuilder {

struct BuildContext {
    std::string contentDir;  // content/ of the project, ending in '/'
    std::string outputDir;   // folder of the built files (next to marbleknot), ending in '/'

    // A generator seeded from the purpose's name alone, so that one producer's use of
    // random numbers never shifts another's and every build draws the same numbers.
    std::mt19937 RandomFor(std::string_view purpose) const {
        uint32_t hash = 2166136261u;  // FNV-1a
        for (char c : purpose) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        return std::mt19937(hash);
    }

    std::string ContentPath(std::string_view relative) const { return contentDir + std::string(relative); }
    std::string OutputPath(std::string_view name) const { return outputDir + std::string(name); }
};

}  // namespace databuilder
