# Build settings and helpers shared by the project's targets.

# mf::options: what every target of ours compiles and links with. Flags are
# given per compiler, so that a compiler of another family gets its own.
add_library(mf_options INTERFACE)
add_library(mf::options ALIAS mf_options)
target_compile_features(mf_options INTERFACE cxx_std_20)

set(mf_gnu_like "$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>,$<CXX_COMPILER_ID:AppleClang>>")
set(mf_msvc "$<CXX_COMPILER_ID:MSVC>")
target_compile_options(mf_options INTERFACE
  $<${mf_gnu_like}:-Wall -Wextra -Wpedantic>
  $<${mf_msvc}:/W4 /permissive- /utf-8>)
if(MF_WERROR)
  target_compile_options(mf_options INTERFACE $<${mf_gnu_like}:-Werror> $<${mf_msvc}:/WX>)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer for the test build.
if(MF_SANITIZE OR MF_BUILD_FUZZ)
  set(mf_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  target_compile_options(mf_options INTERFACE
    $<${mf_gnu_like}:${mf_sanitizers} -fno-omit-frame-pointer>)
  target_link_options(mf_options INTERFACE $<${mf_gnu_like}:${mf_sanitizers}>)
endif()
# The fuzz build instruments the libraries for libFuzzer's coverage; the
# fuzzers themselves add -fsanitize=fuzzer (mf_add_fuzzer).
if(MF_BUILD_FUZZ)
  target_compile_options(mf_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Hardened binaries, except in the sanitizer and fuzz builds.
if(MF_HARDEN AND NOT (MF_SANITIZE OR MF_BUILD_FUZZ))
  include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)
  mf_harden(mf_options)
endif()

# Builds in two folders give the same files: no folder name reaches the
# binaries (debug information, __FILE__). The build folder is mapped last,
# so that it wins when it lies inside the source folder.
target_compile_options(mf_options INTERFACE
  $<${mf_gnu_like}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                   -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>)

# mingw-w64 programs run without the compiler's runtime DLLs, except those
# whose MF_SHARED_RUNTIME property is on: they share the runtime DLLs with
# Qt's DLLs.
if(MINGW)
  target_link_options(mf_options INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:MF_SHARED_RUNTIME>>>:-static>)
endif()

# A static library of ours: its sources, the project root as include
# folder, and the libraries it uses.
function(mf_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  string(REGEX REPLACE "^mf_" "" short ${name})
  add_library(mf::${short} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE mf::options)
endfunction()

# A GoogleTest executable, each of its tests registered with CTest, with the
# CTest LABELS given (e.g. "large", which a quick run leaves out with -LE).
function(mf_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  set(properties)
  if(ARG_LABELS)
    set(properties PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} mf::options GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  # Listing the tests may start an emulator (Wine) first: no tight timeout.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${properties})
endfunction()
