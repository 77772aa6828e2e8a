# TARVELO_SANITIZERS: a semicolon list such as "address;undefined" applied to every target.
set(TARVELO_SANITIZERS "" CACHE STRING "Sanitizers to build with (address;undefined)")

if(TARVELO_SANITIZERS)
  list(JOIN TARVELO_SANITIZERS "," _tarvelo_sanitizer_list)
  add_compile_options(-fsanitize=${_tarvelo_sanitizer_list} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_tarvelo_sanitizer_list})
endif()
