# Writes the manifest of a Windows ExifTool package, which kestrune_install checks the download
# and C:\exiftool against: a first line of its own, then for exiftool.exe and every file under
# exiftool_files its SHA-256, its size in bytes and its path, names divided by '/'.
#
#   cmake -DPACKAGE=<folder of exiftool.exe> -DMANIFEST=<file to write> -P exiftool_manifest.cmake
#
# The release archive runs it as it installs the package (windows_archive.cmake); the wine
# tests run it for the download folders they make.
foreach(needed PACKAGE MANIFEST)
  if(NOT DEFINED ${needed})
    message(FATAL_ERROR "exiftool_manifest.cmake needs -D${needed}=...")
  endif()
endforeach()
# A relative folder is taken from the working folder.
file(REAL_PATH "${PACKAGE}" PACKAGE BASE_DIRECTORY "$ENV{PWD}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PACKAGE}" "${PACKAGE}/exiftool_files/*")
list(SORT files)
set(text "Kestrune ExifTool package manifest 1\n")
foreach(file exiftool.exe ${files})
  file(SHA256 "${PACKAGE}/${file}" sha256)
  file(SIZE "${PACKAGE}/${file}" size)
  string(APPEND text "${sha256} ${size} ${file}\n")
endforeach()
file(WRITE "${MANIFEST}" "${text}")
