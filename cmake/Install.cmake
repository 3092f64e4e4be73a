# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` (GNUInstallDirs; DESTDIR honoured) and the Debian package.
#
#   bin/                          marbleknot, launcher, restool
#   share/marbleknot/             the title's data (tools/databuilder, tools/fonwriter)
#   share/applications/           the desktop entry
#   share/metainfo/               the AppStream description
#   share/icons/hicolor/          the icon at the menu sizes and as SVG (tools/databuilder)
#   share/man/man1, man6/         the manual pages (man/)
#   share/doc/marbleknot/         copyright (machine-readable, packaging/copyright)
#                                 and changelog.gz (made from NEWS.md)
#
# The installed program finds its data folder from its own folder
# (platform/files/Installation.h), so no setting is needed.
install(TARGETS marbleknot launcher restool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed programs lose the .comment section (the compilers' version
# strings), as Debian's own packaging tools strip it.
if(CMAKE_OBJCOPY)
  install(CODE "set(mk_objcopy \"${CMAKE_OBJCOPY}\")\nset(mk_bindir \"${CMAKE_INSTALL_BINDIR}\")")
  install(CODE [[
    foreach(program marbleknot launcher restool)
      set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${mk_bindir}/${program}")
      if(EXISTS "${file}")
        execute_process(COMMAND "${mk_objcopy}" --remove-section=.comment "${file}" RESULT_VARIABLE failed)
        if(failed)
          message(FATAL_ERROR "objcopy could not remove the .comment section of ${file}")
        endif()
      endif()
    endforeach()
  ]])
endif()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${MK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${MK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence of everything installed, and the changelog made from NEWS.md.
set(MK_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${MK_CHANGELOG}
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/changelog.sh ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_NAME}
          ${MK_MAINTAINER} ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/scripts/changelog.sh
  COMMENT "Making the changelog from NEWS.md"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${MK_CHANGELOG})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${MK_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB (in the build folder): marbleknot_3.0_<arch>.deb, installing under
# /usr. Its library dependencies come from dpkg-shlibdeps on the programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marbleknot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's game of walking, marbles and directions")
set(CPACK_PACKAGE_DESCRIPTION "A child steers a walker around an eight-by-eight meadow field, seen at once
from the walker's eyes and on a map from above. In free walk the child
collects coloured marbles; in guided walk a speaking character sets puzzles
of routes, turns and places. It can be played with a mouse, the keyboard or
a single switch, and has adult options behind a key chord.")
# A team name and its address, set at configure time (cmake/Options.cmake).
set(CPACK_PACKAGE_CONTACT "${MK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MK_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Education rather than games: Debian's games section keeps its programs in
# /usr/games, while this package's are in /usr/bin, as GNUInstallDirs has them.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default font (fontconfig's "DejaVu Sans") and the help page's viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
