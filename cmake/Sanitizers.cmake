# tarvelo::sanitizers: the compile and link options of the sanitizers named in
# TARVELO_SANITIZERS, a semicolon list such as "address;undefined" (empty: none). The core
# library carries it as a usage requirement, so every program and test that links the core
# is built and linked with the same checks.
set(TARVELO_SANITIZERS "" CACHE STRING "Sanitizers to build with (address;undefined)")

add_library(tarvelo_sanitizers INTERFACE)
add_library(tarvelo::sanitizers ALIAS tarvelo_sanitizers)

if(TARVELO_SANITIZERS)
  if(MSVC)
    message(FATAL_ERROR "TARVELO_SANITIZERS is for gcc and clang")
  endif()
  list(JOIN TARVELO_SANITIZERS "," _tarvelo_sanitizer_list)
  target_compile_options(tarvelo_sanitizers INTERFACE
    -fsanitize=${_tarvelo_sanitizer_list} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(tarvelo_sanitizers INTERFACE -fsanitize=${_tarvelo_sanitizer_list})
endif()
