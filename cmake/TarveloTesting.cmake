if(CMAKE_CROSSCOMPILING)
  # Debian's GoogleTest libraries are built for this machine; a cross build compiles the
  # sources Debian ships beside them.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tarvelo_add_test(<source> [LIBS <libs...>] [ENVIRONMENT <k=v...>])
# One test executable per module's *_test.cpp, named after the file, discovered into CTest.
function(tarvelo_add_test source)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  get_filename_component(name "${source}" NAME_WE)
  add_executable(${name} "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main tarvelo_warnings)
  target_compile_definitions(${name} PRIVATE TARVELO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
