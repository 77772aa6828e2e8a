# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix:
# the posix thread model, needed for std::thread and std::mutex).
# Tests run under wine through CMAKE_CROSSCOMPILING_EMULATOR (scripts/test_windows.sh
# sets WINEPREFIX and WINEDEBUG).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVELO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVELO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVELO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVELO_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot and from the folders listed in
# CMAKE_PREFIX_PATH (the cross-built GoogleTest and Qt); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVELO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CLI11 and LEMON are header-only here: their Debian headers serve any target, but /usr/include
# itself must stay out of a Windows build (its C library headers would shadow mingw's).
# Links to just those headers go into a small root inside the build folder.
set(TARVELO_HEADER_ONLY_ROOT "${CMAKE_BINARY_DIR}/header-only")
foreach(link IN ITEMS include/CLI include/lemon share/cmake/CLI11)
  if(EXISTS "/usr/${link}" AND NOT EXISTS "${TARVELO_HEADER_ONLY_ROOT}/${link}")
    get_filename_component(parent "${TARVELO_HEADER_ONLY_ROOT}/${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "/usr/${link}" "${TARVELO_HEADER_ONLY_ROOT}/${link}" SYMBOLIC)
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH "${TARVELO_HEADER_ONLY_ROOT}")
# The prefixes given in CMAKE_PREFIX_PATH (the cross-built Qt) hold Windows libraries.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# Programs link everything but the system's DLLs statically (libgcc, libstdc++ and
# winpthread); DLLs and plugins (the cross-built Qt) keep winpthread as libwinpthread-1.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

find_program(TARVELO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TARVELO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TARVELO_WINE}")
endif()
