# Reads the resources back from a built Windows program and checks its version resource and
# manifest: cmake -DWINDRES=... -DPROGRAM=path/name.exe -DVERSION=x.y.z -P windows_resources_check.cmake
execute_process(COMMAND "${WINDRES}" -i "${PROGRAM}" -J coff -O rc
  OUTPUT_VARIABLE resources ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres could not read ${PROGRAM}: ${error}")
endif()
cmake_path(GET PROGRAM FILENAME file_name)
string(REPLACE "." ", " numbers "${VERSION}")
# windres writes the manifest's quotes doubled, as .rc text does.
foreach(expected
    "FILEVERSION ${numbers}, 0"
    "VALUE \"ProductName\", \"Kestrune\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"OriginalFilename\", \"${file_name}\""
    "VALUE \"FileDescription\", \"Kestrune"
    "1 24 /* RT_MANIFEST */"
    "<requestedExecutionLevel level=\"\"asInvoker\"\""
    "<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>"
    "WindowsSettings\"\">true</longPathAware>")
  string(FIND "${resources}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file_name} lacks ${expected}; its resources:\n${resources}")
  endif()
endforeach()
# The list file is written in the system's ANSI code page, which an activeCodePage would change.
string(FIND "${resources}" "<activeCodePage" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "${file_name} sets an activeCodePage:\n${resources}")
endif()
