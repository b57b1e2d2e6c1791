# With globbed sources, CMake re-runs when a file appears, but the Ninja autogen step does
# not notice that its list grew, so moc skips new Q_OBJECT headers until its stamp goes.
function(fimbo_refresh_autogen_when_sources_change name sources)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt")
  string(REPLACE ";" "\n" listing "${sources}")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${list_file}" "${listing}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp")
  endif()
endfunction()

# A layer's own include root: a folder in the build tree holding only a link named after the
# layer to its sources, so `#include "QKCore/QKDecimal.h"` reads the same everywhere while a
# layer sees only its own headers and those of the layers it links.
function(fimbo_layer_include_root name out)
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${name}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${name}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# A layer's library: every source below its folder, with the layer's own include root.
function(fimbo_add_layer_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  set(units ${sources})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  fimbo_layer_include_root(${name} include_root)
  if(NOT units)
    # A layer whose first classes have not landed yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${include_root}")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  fimbo_refresh_autogen_when_sources_change(${name} "${sources}")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${include_root}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# One test program for a layer: every test source below `dir`, the shared test main,
# discovered by CTest and labelled with the layer's name (`ctest -L QKCore`).
function(fimbo_add_test_suite name label dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  fimbo_refresh_autogen_when_sources_change(${name} "${sources}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE FimboTestSupport ${ARG_LIBS})
  target_include_directories(${name} PRIVATE "${dir}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
