# Included at install time. Files that start a program by its full path (the
# D-Bus service file, the desktop entries) are written here rather than at
# configure time, because `cmake --install --prefix` may install elsewhere
# than the prefix the build was configured with.

# tarnwick_install_naming_program(TEMPLATE DESTINATION BINDIR): writes
# TEMPLATE (already configured, its @TARNWICK_INSTALL_BINDIR@ left in place)
# into DESTINATION under the prefix being installed to, with that marker
# replaced by the folder the programs go to there.
function(tarnwick_install_naming_program template destination bindir)
  foreach(folder destination bindir)
    if(NOT IS_ABSOLUTE "${${folder}}")
      set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
  endforeach()
  set(TARNWICK_INSTALL_BINDIR "${bindir}")
  file(READ "${template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  get_filename_component(name "${template}" NAME)
  set(file "${destination}/${name}")
  message(STATUS "Installing: $ENV{DESTDIR}${file}")
  file(WRITE "$ENV{DESTDIR}${file}" "${text}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${file}" PARENT_SCOPE)
endfunction()
