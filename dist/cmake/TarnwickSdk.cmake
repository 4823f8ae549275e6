# The SDK: the display classes and the platform they stand on, as shared
# libraries with their headers, exported as the CMake package Tarnwick95.
#
# tarnwick_sdk_component(NAME FROM target
#                        API prefix...       exported symbols: a namespace ("lcd::") or class ("lcd::CLCD")
#                        HEADERS file...     public headers, relative to the tree's root
#                        [LINK dep...]       further libraries consumers link too
#                        [CARRIES name...])  SDK components every consumer needs too
#
# builds libtarnwick95-NAME.so from the objects of the in-tree static library
# FROM (which the tree's own programs and tests keep linking, so they still
# reach everything), exports only the symbols named by API, and adds it to the
# package as Tarnwick95::NAME. The SDK components among FROM's own links
# become its public links (declare them first, all in dist/CMakeLists.txt);
# its other links stay private. A new component's library files go into
# dist/installed-files.txt, which the install check holds the prefix to, and
# into a Debian package of their own, libtarnwick95-NAME0 (debian/control, its
# .install file, its .symbols from scripts/update-symbols.sh, and the -dev
# package's Depends): the package build fails on a library no package holds.
set(TARNWICK_SDK_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick)
set_property(GLOBAL PROPERTY TARNWICK_SDK_COMPONENTS "")

function(tarnwick_sdk_component name)
  cmake_parse_arguments(ARG "" "FROM" "API;HEADERS;LINK;CARRIES" ${ARGN})
  set(target tarnwick95_${name})
  add_library(${target} SHARED $<TARGET_OBJECTS:${ARG_FROM}>)
  add_library(Tarnwick95::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME tarnwick95-${name}
    EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LINKER_LANGUAGE CXX)
  set_property(GLOBAL PROPERTY TARNWICK_SDK_OF_${ARG_FROM} ${target})
  set_property(GLOBAL APPEND PROPERTY TARNWICK_SDK_COMPONENTS ${name})

  get_target_property(links ${ARG_FROM} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    get_property(sdk GLOBAL PROPERTY TARNWICK_SDK_OF_${link})
    if(sdk)
      target_link_libraries(${target} PUBLIC ${sdk})
    elseif(link MATCHES "^(tarnwick|platform)_")
      # A second, static copy of a layer would split its state in two.
      message(FATAL_ERROR "${ARG_FROM} links ${link}: declare it as an SDK component before ${name}")
    elseif(link MATCHES "::" AND NOT TARGET ${link})
      message(FATAL_ERROR "${ARG_FROM} links ${link}, which dist/ cannot see: make it GLOBAL where it is imported")
    elseif(link)
      target_link_libraries(${target} PRIVATE ${link})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  foreach(carried IN LISTS ARG_CARRIES)
    target_link_libraries(${target} INTERFACE tarnwick95_${carried})
  endforeach()
  # In the tree a consumer reaches FROM's own headers (and, through the
  # components it links, theirs), as the tree's own programs do.
  target_include_directories(${target} INTERFACE
    $<BUILD_INTERFACE:$<TARGET_PROPERTY:${ARG_FROM},INTERFACE_INCLUDE_DIRECTORIES>>
    $<INSTALL_INTERFACE:${TARNWICK_SDK_INCLUDEDIR}>)

  # Only the public API is exported: the helpers behind it, and the
  # standard library's instantiations, stay inside the library.
  # The version script matches mangled names: a nested name "a::B" is
  # "1a1B" after N, in every form a symbol of it takes.
  set(patterns "")
  foreach(prefix IN LISTS ARG_API)
    string(REPLACE "::" ";" parts "${prefix}")
    set(nested "")
    foreach(part IN LISTS parts)
      if(part)
        string(LENGTH "${part}" length)
        string(APPEND nested "${length}${part}")
      endif()
    endforeach()
    foreach(form _ZN _ZNK _ZTIN _ZTSN _ZTVN _ZTTN _ZThn*_N _ZThn*_NK _ZTv*_N _ZTv*_NK _ZGVN _ZZN _ZZNK)
      string(APPEND patterns "    ${form}${nested}*;\n")
    endforeach()
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  string(TOUPPER "TARNWICK95_${PROJECT_VERSION_MAJOR}" node)
  file(WRITE ${script} "${node} {\n  global:\n${patterns}  local: *;\n};\n")
  target_link_options(${target} PRIVATE LINKER:--version-script=${script})
  # clang leaves the sanitizer runtimes to the program that loads a library,
  # so a sanitized library has their symbols undefined by design.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (TARNWICK_SANITIZE OR TARNWICK_FUZZ)))
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})

  # Installed elsewhere than the system's prefix, each library finds its
  # neighbours beside itself.
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
  install(TARGETS ${target} EXPORT Tarnwick95Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION ${TARNWICK_SDK_INCLUDEDIR}/${folder})
  endforeach()
endfunction()

# The headers of FOLDER (relative to the tree's root) that include no Qt.
function(tarnwick_sdk_headers variable folder)
  file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(plain "")
  foreach(header IN LISTS headers)
    file(STRINGS ${CMAKE_SOURCE_DIR}/${header} qt REGEX "^#include <Q")
    if(NOT qt)
      list(APPEND plain ${header})
    endif()
  endforeach()
  set(${variable} ${plain} PARENT_SCOPE)
endfunction()
