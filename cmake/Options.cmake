# SPDX-License-Identifier: GPL-3.0-or-later
# Compile options shared by every target of the project (mk_options).
add_library(mk_options INTERFACE)
target_compile_options(mk_options INTERFACE -Wall -Wextra)
if(MK_WERROR)
  target_compile_options(mk_options INTERFACE -Werror)
endif()
target_include_directories(mk_options INTERFACE ${PROJECT_SOURCE_DIR})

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
# protection), for the release and package builds, which are what users run:
# stack protection, position-independent programs, the relocations read-only and
# bound at start (full RELRO), format-string checks, fortified C library calls and
# control-flow protection where the compiler has it. A Debug build (a developer's,
# at -O0, where glibc refuses _FORTIFY_SOURCE) and the sanitizer builds are left as
# they are. MK_HARDEN=OFF leaves all of it out.
option(MK_HARDEN "Build release builds with Debian's standard hardening flags" ON)
if(MK_HARDEN AND NOT (MK_SANITIZE OR MK_FUZZ OR MK_TSAN))
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fcf-protection MK_HAVE_CF_PROTECTION)
  set(mk_hardening -fPIE -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security
      -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  if(MK_HAVE_CF_PROTECTION)
    list(APPEND mk_hardening -fcf-protection)
  endif()
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${mk_hardening}>")
  # Every library of the project is static: code compiled as -fPIE links into the
  # position-independent programs, the only things linked.
  add_link_options("$<$<NOT:$<CONFIG:Debug>>:-pie;-Wl,-z,relro,-z,now>")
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
# The programs that print it reach it as "project/ProjectInfo.h".
add_library(mk_project_info INTERFACE)
target_include_directories(mk_project_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
