# The warnings every Tarvelo target is built with; linked PRIVATE so they never leak to users.
# One set for gcc and clang alike: -Wsign-conversion is named because clang's -Wconversion
# includes it and gcc's does not, so both compilers check the same conversions.
add_library(tarvelo_warnings INTERFACE)
add_library(tarvelo::warnings ALIAS tarvelo_warnings)

if(MSVC)
  target_compile_options(tarvelo_warnings INTERFACE /W4 /permissive- $<$<BOOL:${TARVELO_WERROR}>:/WX>)
else()
  target_compile_options(tarvelo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wdouble-promotion
    -Wimplicit-fallthrough
    $<$<BOOL:${TARVELO_WERROR}>:-Werror>)
endif()
