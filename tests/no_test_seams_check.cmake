# Checks that a shipped program holds no name of a test seam, as text of either width, and that
# its test build does, so that the check is seen to find them where they are:
# cmake -DPROGRAM=path/to/program -DTEST_BUILD=path/to/test_build/program -P no_test_seams_check.cmake
foreach(encoding UTF-8 UTF-16LE)
  file(STRINGS "${PROGRAM}" found REGEX "KESTRUNE_TEST_ONLY" ENCODING ${encoding})
  if(found)
    message(FATAL_ERROR "${PROGRAM} holds the name of a test seam, which only its test build "
      "may read (${encoding}):\n${found}")
  endif()
endforeach()
file(STRINGS "${TEST_BUILD}" found REGEX "KESTRUNE_TEST_ONLY_")
if(NOT found)
  message(FATAL_ERROR "${TEST_BUILD}, the test build, holds no KESTRUNE_TEST_ONLY_ text, so "
    "the check cannot tell whether ${PROGRAM} holds one")
endif()
