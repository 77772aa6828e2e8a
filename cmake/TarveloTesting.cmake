if(CMAKE_CROSSCOMPILING)
  # Debian's GoogleTest libraries are built for this machine; a cross build compiles the
  # sources Debian ships beside them.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# GoogleTest's headers, compiled once per build for every test program: each of the test
# programs is one source file, and parsing gtest.h and gmock.h took most of its compile.
# The headers are precompiled once, for an empty test program built with the tests' own
# options (a program, not a library: position-independent code differs between the two),
# and every test reuses the result.
file(WRITE "${CMAKE_BINARY_DIR}/tarvelo_test_pch.cpp" "// The precompiled GoogleTest headers' own program.\n")
add_executable(tarvelo_test_pch "${CMAKE_BINARY_DIR}/tarvelo_test_pch.cpp")
target_link_libraries(tarvelo_test_pch PRIVATE tarvelo_test_support GTest::gtest GTest::gmock GTest::gtest_main
  tarvelo_warnings)
target_compile_definitions(tarvelo_test_pch PRIVATE TARVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_precompile_headers(tarvelo_test_pch PRIVATE
  <gmock/gmock.h> <gtest/gtest.h> <filesystem> <fstream> <map> <optional> <sstream> <string> <vector>)

# tarvelo_add_test(<source> [LIBS <libs...>] [ENVIRONMENT <k=v...>])
# One test executable per module's *_test.cpp, named after the file, discovered into CTest.
function(tarvelo_add_test source)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  get_filename_component(name "${source}" NAME_WE)
  add_executable(${name} "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main tarvelo_warnings)
  target_compile_definitions(${name} PRIVATE TARVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_precompile_headers(${name} REUSE_FROM tarvelo_test_pch)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
