# One CTest test per GoogleTest suite: a suite's tests run in one process, so
# a test program starts some six hundred times in a full run instead of once a
# test. The suites are listed when CTest runs (as gtest_discover_tests does
# with PRE_TEST), each test named "<subsystem>.<Suite>" so that suites of the
# same name in two programs stay apart; `ctest -R Suite` still finds them.

set(BRIX_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/AddSuiteTests.cmake)

# brix_add_suite_tests(target [PROPERTIES <name> <value> ...])
function(brix_add_suite_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
    string(REGEX REPLACE "_tests$" "" prefix ${target})
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(_binary [==[$<TARGET_FILE:${target}>]==])
set(_suites [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(_prefix [==[${prefix}]==])
set(_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_properties [==[${arg_PROPERTIES}]==])
include([==[${BRIX_SUITE_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
