# Helpers that keep each folder one target: sources are globbed, so adding a file needs no edit here.

set(DUO_ROOT ${CMAKE_SOURCE_DIR})

function(duo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(DUO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# duo_library(NAME dir DEPS a b c [PRIVATE_DEPS x y])
function(duo_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${DUO_ROOT}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    duo_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${DUO_ROOT}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# duo_tests(NAME dir DEPS libs...): one GoogleTest executable for a folder of tests.
function(duo_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${DUO_ROOT}/tests ${DUO_ROOT}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  duo_warnings(${name})
  # The tests' own code needs no deep optimisation (the game's libraries keep theirs), and it is
  # most of what there is to compile: on a two-core machine this keeps the build in bounds.
  target_compile_options(${name} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1>")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "DUO_ASSETS=${DUO_ROOT}/assets")
endfunction()

# duo_bench(NAME file DEPS libs...)
function(duo_bench name file)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE DUO_ASSETS="${DUO_ROOT}/assets")
  duo_warnings(${name})
endfunction()
