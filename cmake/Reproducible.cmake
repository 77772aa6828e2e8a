# The same sources give the same programs wherever they are built: in the optimised builds
# the compilers write the source folder's path as "." (file names in assertions and any debug
# information), so that two clones at different paths build the same bytes. The packages
# then take their time stamps from SOURCE_DATE_EPOCH (scripts/package.sh,
# cmake/PackagingSameBytes.cmake).
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>")
endif()
