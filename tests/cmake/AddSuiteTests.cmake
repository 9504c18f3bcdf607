# Run by CTest before it runs anything (see SuiteTests.cmake): lists the suites
# of the test program _binary, once per build of it, into _suites and adds them.

if(NOT EXISTS "${_binary}")
    add_test("${_prefix}_NOT_BUILT" "${_prefix}_NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${_suites}" OR "${_binary}" IS_NEWER_THAN "${_suites}")
    execute_process(COMMAND "${_binary}" --gtest_list_tests
                    WORKING_DIRECTORY "${_dir}"
                    OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors
                    RESULT_VARIABLE _result TIMEOUT 60)
    if(NOT _result EQUAL 0)
        # Listing failed: one failing test says so instead of a silent empty run.
        file(WRITE "${_suites}"
             "add_test([==[${_prefix}_LISTING_FAILED]==] [==[${_binary}]==] --gtest_list_tests)\n")
    else()
        string(REPLACE "\n" ";" _lines "${_listing}")
        set(_text "")
        foreach(_line IN LISTS _lines)
            # A suite's line ends with its dot (typed suites add "  # TypeParam = ...").
            if(_line MATCHES "^([^ ]+)\\.(  #.*)?$")
                set(_suite "${CMAKE_MATCH_1}")
                set(_name "${_prefix}.${_suite}")
                string(APPEND _text
                    "add_test([==[${_name}]==] [==[${_binary}]==] [==[--gtest_filter=${_suite}.*]==])\n"
                    "set_tests_properties([==[${_name}]==] PROPERTIES WORKING_DIRECTORY [==[${_dir}]==] ${_properties})\n")
            endif()
        endforeach()
        file(WRITE "${_suites}" "${_text}")
    endif()
endif()
include("${_suites}")
