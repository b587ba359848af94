# Hardening flags for mf::options: on Linux what Debian's hardening=+all
# gives its packages (and the two protections its newer releases add), on
# Windows with mingw-w64 the stack protector and the PE loader's protections.
# The sanitizer and fuzz builds go without: the sanitizers bring their own
# run-time checks and intercept the fortified functions.
include(CheckCXXSourceCompiles)

set(mf_optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

# The highest _FORTIFY_SOURCE level that the compiler and C library honour:
# 3 needs __builtin_dynamic_object_size (GCC 12, Clang 9) and glibc 2.34.
function(mf_fortify_level out)
  set(CMAKE_REQUIRED_FLAGS "-O2")
  set(CMAKE_REQUIRED_QUIET ON)
  foreach(level 3 2)
    set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=${level})
    check_cxx_source_compiles("#include <cstring>
      #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < ${level}
      #error level ${level} not honoured
      #endif
      int main() { return 0; }" MF_FORTIFY_LEVEL_${level})
    if(MF_FORTIFY_LEVEL_${level})
      set(${out} ${level} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} 0 PARENT_SCOPE)
endfunction()

function(mf_harden_linux target)
  mf_fortify_level(level)
  if(level GREATER 0)
    # Fortification needs the optimizer; -O0 builds would only warn.
    target_compile_options(${target} INTERFACE
      $<${mf_optimized}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level}>)
  endif()
  target_compile_options(${target} INTERFACE -fstack-protector-strong -fstack-clash-protection
                                             -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    target_compile_options(${target} INTERFACE -fcf-protection)
  endif()
  target_link_options(${target} INTERFACE LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
  # Position-independent executables: consumers compile with -fPIE (-fPIC for
  # libraries) and CMake links executables with -pie.
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set_target_properties(${target} PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
endfunction()

# Address-space randomisation with 64-bit addresses and a non-executable
# data section are binutils' defaults; stated here so that they stay. No time
# stamp in the PE header, so that two builds are the same file. The stack
# protector's run time (libssp) is linked in statically, so that no extra DLL
# ships with the program.
function(mf_harden_mingw target)
  target_compile_options(${target} INTERFACE -fstack-protector-strong)
  target_link_options(${target} INTERFACE -fstack-protector-strong LINKER:--dynamicbase
                      LINKER:--high-entropy-va LINKER:--nxcompat LINKER:--no-insert-timestamp)
  target_link_libraries(${target} INTERFACE -l:libssp.a)
endfunction()

function(mf_harden target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  if(MINGW)
    mf_harden_mingw(${target})
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    mf_harden_linux(${target})
  endif()
endfunction()
