# Where KESTRUNE_TEST_BUILDS is on, each program is built twice from the same objects: as shipped,
# whose test seams (system/test_pause.h) do nothing, and as its test build, which the end-to-end
# tests run, whose seams read their KESTRUNE_TEST_ONLY_* variables. Only the shipped ones are
# packaged.
option(KESTRUNE_TEST_BUILDS "Build the test builds of the programs, for the end-to-end tests"
  ${BUILD_TESTING})

# The program `name` from `source` on `library`, and its test build, target `name`_test_build:
# test_build/`name` beside it, under the program's own name, as the tests start it.
function(kestrune_program name source library description)
  add_library(${name}_objects OBJECT ${source})
  target_link_libraries(${name}_objects PUBLIC ${library})
  add_executable(${name} $<TARGET_OBJECTS:${name}_objects>)
  target_link_libraries(${name} PRIVATE ${library} test_pause_off)
  if(WIN32)
    kestrune_windows_resources(${name} "${description}")
  endif()
  if(KESTRUNE_TEST_BUILDS)
    add_executable(${name}_test_build $<TARGET_OBJECTS:${name}_objects>)
    target_link_libraries(${name}_test_build PRIVATE ${library} test_pause_environment)
    set_target_properties(${name}_test_build PROPERTIES OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/test_build)
    if(WIN32)
      # The same version resource and manifest: the tests read the shipped one's.
      target_sources(${name}_test_build PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc")
    endif()
  endif()
endfunction()
