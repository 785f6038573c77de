# The Windows release archive (`cpack` in the Windows build): kestrune-<version>-win64.zip, which
# unpacks to one folder kestrune-<version> holding both programs, the README for Windows users and
# the pinned Windows ExifTool in the exiftool folder that kestrune_install copies from, with the
# manifest of its files.
set(KESTRUNE_WINDOWS_EXIFTOOL "${CMAKE_SOURCE_DIR}/node_modules/exiftool-vendored.exe/bin"
  CACHE PATH "Folder of the Windows exiftool.exe and its exiftool_files, shipped in the archive")
# The npm package keeps the licences of ExifTool, its launcher and its Perl runtime one level up.
cmake_path(GET KESTRUNE_WINDOWS_EXIFTOOL PARENT_PATH exiftool_package)
foreach(needed "${KESTRUNE_WINDOWS_EXIFTOOL}/exiftool.exe"
               "${KESTRUNE_WINDOWS_EXIFTOOL}/exiftool_files/perl.exe"
               "${exiftool_package}/LICENSE")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "The release archive needs the Windows ExifTool, but ${needed} is "
      "missing: run scripts/setup, or set KESTRUNE_WINDOWS_EXIFTOOL to the folder that holds "
      "exiftool.exe and exiftool_files.")
  endif()
endforeach()

set(release_folder kestrune-${PROJECT_VERSION})
install(TARGETS kestrune_main kestrune_install RUNTIME DESTINATION ${release_folder})
install(FILES packaging/README.txt DESTINATION ${release_folder})
install(PROGRAMS "${KESTRUNE_WINDOWS_EXIFTOOL}/exiftool.exe"
  DESTINATION ${release_folder}/exiftool)
install(DIRECTORY "${KESTRUNE_WINDOWS_EXIFTOOL}/exiftool_files"
  DESTINATION ${release_folder}/exiftool USE_SOURCE_PERMISSIONS)
# The manifest of the package, made from the pinned package as the release is built, beside
# exiftool.exe: the setup checks the download and C:\exiftool against it.
install(CODE "
  set(PACKAGE \"${KESTRUNE_WINDOWS_EXIFTOOL}\")
  set(MANIFEST \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${release_folder}/exiftool/kestrune-manifest.txt\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/exiftool_manifest.cmake\")
")
# A .txt name, so that a double-click opens it in Notepad.
install(FILES "${exiftool_package}/LICENSE" DESTINATION ${release_folder}/exiftool
  RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME kestrune-${PROJECT_VERSION}-win64)
# The install tree already has the one top folder, named without the "-win64" of the zip.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
