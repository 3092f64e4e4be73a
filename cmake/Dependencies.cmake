# SPDX-License-Identifier: GPL-3.0-or-later
# System libraries, all from Debian's packages (scripts/install-deps.sh).
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(MK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MK_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Desktop and data-building libraries, as imported targets: PkgConfig::SDL2,
# PkgConfig::X11, PkgConfig::FREETYPE, PkgConfig::FONTCONFIG, PkgConfig::PNG,
# PkgConfig::ESPEAK; CUPS through its own config.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# ALSA only to quiet its own error lines; SDL chooses and opens the sound device.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ESPEAK IMPORTED_TARGET espeak-ng)
find_library(CUPS_LIBRARY cups REQUIRED)
