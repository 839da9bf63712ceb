# Shared helpers for the project's targets.

function(skyport_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(SKYPORT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# skyport_library(<target> <folder> [DEPS libs...])
# One static library per top folder, built from every .cpp below it.
function(skyport_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  skyport_warnings(${target})
endfunction()

# skyport_test(<target> <folder under tests/> [DEPS libs...])
# One test program per folder; ctest runs every test case in its own process.
# A folder without test sources yet adds nothing.
function(skyport_test target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  skyport_warnings(${target})
  # The sanitizers slow the longest whole-system runs down about tenfold.
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(case_timeout 900)
  else()
    set(case_timeout 120)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${case_timeout} ENVIRONMENT "SKYPORT_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# skyport_bench(<target> <source> [DEPS libs...])
function(skyport_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  skyport_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY SKYPORT_BENCHES ${target})
endfunction()
