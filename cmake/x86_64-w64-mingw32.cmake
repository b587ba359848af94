# Cross build for 64-bit Windows with mingw-w64. The -posix compilers are
# named so that this program and a Qt built with this file share one C++
# runtime (the default compilers use the win32 thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MF_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MF_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MF_MINGW_TRIPLET}-g++-posix)
set(CMAKE_AR ${MF_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MF_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_RC_COMPILER ${MF_MINGW_TRIPLET}-windres)

# Target libraries and headers come from the mingw sysroot and from any
# prefix added to CMAKE_FIND_ROOT_PATH (GoogleTest, Qt); programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MF_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run through Wine.
find_program(MF_WINE wine)
if(MF_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MF_WINE})
endif()
