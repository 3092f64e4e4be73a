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
