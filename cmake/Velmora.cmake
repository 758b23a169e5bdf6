# Helpers that keep every target's flags and layout the same.

set(VELMORA_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports impossible std::string copies as overlapping at -O3 (a known false -Wrestrict in libstdc++'s
# inlined string code); it would stop every Release build, so it is off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VELMORA_WARNINGS -Wno-restrict)
endif()
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds src/<module> when its folder has been created; the top-level list names the whole layout.
function(velmora_add_module module)
  if(EXISTS ${CMAKE_SOURCE_DIR}/src/${module}/CMakeLists.txt)
    add_subdirectory(src/${module})
  endif()
endfunction()

# velmora_library(<target> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Headers are included by their path below src/, e.g. "engine/io/Json.h".
function(velmora_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# velmora_test(<target> SOURCES ... DEPS ...): one GoogleTest program, its cases registered with CTest.
# The shared test main gives each test process its own data and config folders and runs headless; resources are
# read from the build tree's copied assets (the fonts) first, then from the source tree.
function(velmora_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} velmora_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "VELMORA_RESOURCES_DIR=${CMAKE_BINARY_DIR}/Resources:${VELMORA_RESOURCES_DIR}")
endfunction()

# velmora_screenshot_test(<target> NAME <test> SCREEN <width>x<height> TIMEOUT <seconds> SOURCES ... DEPS ...
#                         [ENVIRONMENT ...]): one GoogleTest program that draws with OpenGL in a real window, run as
# the single CTest case <test> on a virtual X server of its own (cmake/run-under-xvfb) with Mesa's software renderer;
# without Xvfb (or a display) its cases skip themselves. With a server each, these cases run side by side with the
# rest of the suite, each counted as two of CTest's jobs (the program and its server); they are the suite's longest,
# so their cost (their timeout) has CTest start them first. The X, D-Bus and Mesa libraries keep allocations to the
# end of the process, which the sanitizer build's leak checker would report, so it is off here; the drawn code is
# leak-checked by the headless tests. ENVIRONMENT adds variables to the case's environment.
function(velmora_screenshot_test target)
  cmake_parse_arguments(ARG "" "NAME;SCREEN;TIMEOUT" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} velmora_screenshot_support velmora_test_support GTest::gtest)
  find_program(XVFB Xvfb)
  if(XVFB)
    set(command ${CMAKE_SOURCE_DIR}/cmake/run-under-xvfb ${ARG_SCREEN}x24 $<TARGET_FILE:${target}>)
  else()
    set(command $<TARGET_FILE:${target}>)
  endif()
  set(environment
    "VELMORA_RESOURCES_DIR=${CMAKE_BINARY_DIR}/Resources:${VELMORA_RESOURCES_DIR}"
    LIBGL_ALWAYS_SOFTWARE=1
    VELMORA_TEST_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}
    ASAN_OPTIONS=detect_leaks=0
    ${ARG_ENVIRONMENT})
  add_test(NAME ${ARG_NAME} COMMAND ${command})
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT} PROCESSORS 2
                                             ENVIRONMENT "${environment}")
endfunction()

# velmora_bench(<target> [SCENES] SOURCES ... DEPS ...): a Google Benchmark program under bench/. SCENES gives it the
# main of programs that load game scenes, which unloads them before the process tears down. Every program is named
# velmora_<subsystem>_bench, the name scripts/bench finds them by.
function(velmora_bench target)
  if(NOT target MATCHES "^velmora_[a-z0-9_]+_bench$")
    message(FATAL_ERROR "The benchmark program ${target} must be named velmora_<subsystem>_bench (scripts/bench "
                        "runs the programs of that name).")
  endif()
  cmake_parse_arguments(ARG "SCENES" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SCENES)
    add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/bench/support/SceneBenchMain.cpp)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  else()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  endif()
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
endfunction()
