# The hardening Debian builds its packages with, for the builds of Linux: position-
# independent programs, relocations made read-only at start (relro, now) and, in the
# optimised builds (it needs optimisation), the C library's buffer checks
# (_FORTIFY_SOURCE). Those checks are left out of sanitizer builds, where the checked
# functions would take calls away from the sanitizers' own.
# Every source, libraries' too, is compiled -fPIE (the project makes programs and static
# libraries only), so that one precompiled header serves a library and the programs alike.
if(UNIX AND NOT APPLE)
  add_compile_options(-fPIE)
  add_link_options(-pie LINKER:-z,relro LINKER:-z,now)
  if(NOT TARVELO_SANITIZERS)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endif()
