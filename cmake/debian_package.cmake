# The Debian package of the native build (`cpack -G DEB` in a Release build, as scripts/test_deb
# makes it): both programs in /usr/bin, the README, the docs/ folder it points into and the
# copyright in /usr/share/doc/kestrune, and Debian's own ExifTool as a dependency, which
# kestrune_main finds on the PATH.
include(GNUInstallDirs)
install(TARGETS kestrune_main kestrune_install RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Beside the README, so that its links (docs/clips.md) open.
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(KESTRUNE_DEB_MAINTAINER "Kestrune developers <kestrune@example.org>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME kestrune)
# kestrune_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTRUNE_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libimage-exiftool-perl)
# The C++ runtime's packages, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "edit decision list of a folder of camera clips, trimmed by frame handles
Kestrune asks for a folder of camera clips, a frame rate and a number of
frame handles, and writes kestrune.edl on the Desktop: one event per clip,
trimmed by the handles at both ends, clip n at record hour n, ready for a
conform or a grade. It reads each clip's start timecode and duration with
ExifTool.")
