# SPDX-License-Identifier: GPL-3.0-or-later
# Compile options shared by every target of the project (mk_options).
add_library(mk_options INTERFACE)
target_compile_options(mk_options INTERFACE -Wall -Wextra)
if(MK_WERROR)
  target_compile_options(mk_options INTERFACE -Werror)
endif()
target_include_directories(mk_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# MK_SANITIZE and MK_FUZZ may be on together: one clang build then serves both the
# tests under the sanitizers and the fuzz targets (scripts/test.sh).
if(MK_SANITIZE OR MK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(MK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(MK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MK_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Everything is instrumented for coverage; only the fuzz programs get the
  # libFuzzer main. The other programs and the tests take the sanitizer runtime's
  # empty coverage hooks.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Hardening, as Debian's dpkg-buildflags gives it (with bindnow and branch
# protection), for every build that is not a sanitizer build: stack protection,
# position-independent programs, the relocations read-only and bound at start (full
# RELRO), format-string checks, and fortified C library calls where the optimizer runs (glibc refuses _FORTIFY_SOURCE without optimization, so a Debug
# build leaves that one out). MK_HARDEN=OFF leaves all of it out.
option(MK_HARDEN "Build with Debian's standard hardening flags" ON)
if(MK_HARDEN AND NOT (MK_SANITIZE OR MK_FUZZ OR MK_TSAN))
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  # Control-flow protection (Intel CET) where the compiler has it for the target, as
  # Debian's "branch" hardening gives it on amd64.
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fcf-protection MK_HAVE_CF_PROTECTION)
  if(MK_HAVE_CF_PROTECTION)
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(-Wl,-z,relro,-z,now)
endif()

# Who makes the project and where it lives: the package's maintainer field, and the
# addresses `--version` and the manual name. A distribution or a fork sets its own:
#   cmake -DMK_MAINTAINER="Team <list@host>" -DMK_HOMEPAGE=... -DMK_BUG_TRACKER=...
set(MK_MAINTAINER "Marbleknot developers <marbleknot-devel@lists.example.org>"
    CACHE STRING "the package's maintainer: a team name and its mail address")
set(MK_HOMEPAGE "https://marbleknot.example.org/" CACHE STRING "where the source is")
set(MK_BUG_TRACKER "https://marbleknot.example.org/issues" CACHE STRING "where bugs are reported")
if(NOT MK_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "MK_MAINTAINER must read \"Name <address>\", not \"${MK_MAINTAINER}\"")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/ProjectInfo.h.in ${PROJECT_BINARY_DIR}/generated/project/ProjectInfo.h @ONLY)
