# Gives the Windows program `target` its version resource and its application manifest, with a
# one-line `description` that Explorer shows in the file's properties.
function(kestrune_windows_resources target description)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/program.rc.in" "${rc}" @ONLY)
  # windres reads the manifest itself, out of sight of CMake's dependency scanning.
  set_source_files_properties("${rc}" PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/kestrune.manifest")
  target_sources(${target} PRIVATE "${rc}")
endfunction()
