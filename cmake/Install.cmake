# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` (GNUInstallDirs; DESTDIR honoured) and the Debian package.
#
#   bin/                          marbleknot, launcher, restool
#   share/marbleknot/             the title's data (tools/databuilder, tools/fonwriter)
#   share/applications/           the desktop entry
#   share/metainfo/               the AppStream description
#   share/icons/hicolor/          the icon at the menu sizes and as SVG (tools/databuilder)
#   share/man/man1, man6/         the manual pages (man/)
#
# The installed program finds its data folder from its own folder
# (platform/files/Installation.h), so no setting is needed.
install(TARGETS marbleknot launcher restool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${MK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${MK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
set(CPACK_PACKAGE_CONTACT "The marbleknot developers")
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
