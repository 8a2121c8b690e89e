# Shared build settings: warnings, include roots, the layered libraries and test registration.

# Warnings and include roots every target of ours gets.
function(zelt_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Declares a layer library and what it links; the target itself is created by the first area that
# gives it sources, so a layer with no code yet does not break the build.
function(zelt_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set_property(GLOBAL PROPERTY ZELT_LAYER_DEPS_${target} ${ARG_DEPS})
endfunction()

# Adds the listed sources of the calling folder to a layer library.
function(zelt_area_sources target)
  if(NOT TARGET ${target})
    add_library(${target} STATIC)
    zelt_target_defaults(${target})
    get_property(deps GLOBAL PROPERTY ZELT_LAYER_DEPS_${target})
    target_link_libraries(${target} PUBLIC ${deps})
  endif()
  set(files)
  foreach(f IN LISTS ARGN)
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  target_sources(${target} PRIVATE ${files})
endfunction()

# One GoogleTest binary per area: zelt_add_tests(<area> SOURCES ... LIBS ... [MAIN <lib>]).
# MAIN names a library that provides main() (the UI test main); GTest's own main is the default.
# Every binary has a registry folder of its own and the scratch folders of tests/support.
function(zelt_add_tests area)
  cmake_parse_arguments(ARG "XCB_ALSO_BARE" "MAIN;XCB_SHARDS" "SOURCES;LIBS" ${ARGN})
  set(target test_${area})
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/OwnRegistry.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/ScratchFolder.cpp)
  zelt_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_MAIN)
    target_link_libraries(${target} PRIVATE ${ARG_MAIN})
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest Threads::Threads)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES LABELS ${area})
  # The window tests run once more, whole, on an X display of their own with a window manager
  # (label xcb): a real desktop's events take other ways than the offscreen platform's. XCB_SHARDS splits a large
  # binary's run into that many parts, each on its own display, so that none nears the time limit.
  # XCB_ALSO_BARE: once more on the bare server (xcb_<area>_bare), where nothing but the program
  # places and activates its windows: the layer's own tests take both ways.
  set(manager --window-manager)
  if(ARG_MAIN STREQUAL "zelt_ui_testmain" AND ARG_XCB_ALSO_BARE)
    # a folder of its own: the two runs on X go at once and write their screenshots by one name
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bare)
    add_test(NAME xcb_${area}_bare
      COMMAND ${PROJECT_SOURCE_DIR}/tests/support/xvfb/on-xvfb $<TARGET_FILE:${target}>
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bare)
    set_tests_properties(xcb_${area}_bare PROPERTIES LABELS xcb ENVIRONMENT ZELT_UI_TEST_PLATFORM=xcb)
  endif()
  if(ARG_MAIN STREQUAL "zelt_ui_testmain")
    # a folder of its own too: the offscreen run of the same tests may go at the same time and
    # write (and remove) its screenshots by the same names
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/xcb)
    if(NOT ARG_XCB_SHARDS OR ARG_XCB_SHARDS LESS 2)
      add_test(NAME xcb_${area}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/support/xvfb/on-xvfb ${manager} $<TARGET_FILE:${target}>
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/xcb)
      set_tests_properties(xcb_${area} PROPERTIES LABELS xcb ENVIRONMENT ZELT_UI_TEST_PLATFORM=xcb)
    else()
      math(EXPR last "${ARG_XCB_SHARDS} - 1")
      foreach(shard RANGE ${last})
        math(EXPR part "${shard} + 1")
        set(name xcb_${area}_${part}of${ARG_XCB_SHARDS})
        add_test(NAME ${name}
          COMMAND ${PROJECT_SOURCE_DIR}/tests/support/xvfb/on-xvfb ${manager} $<TARGET_FILE:${target}>
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/xcb)
        set_tests_properties(${name} PROPERTIES LABELS xcb ENVIRONMENT
          "ZELT_UI_TEST_PLATFORM=xcb;GTEST_TOTAL_SHARDS=${ARG_XCB_SHARDS};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    endif()
  endif()
endfunction()

# A Google Benchmark program: zelt_add_bench(<name> SOURCES ... LIBS ...).
function(zelt_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  zelt_target_defaults(bench_${name})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
