# tolvex_gtest_suites(<target> [TEST_PREFIX <prefix>] [TEST_FILTER <gtest filter>]
#                     [ENVIRONMENT <VAR=value>...] [PROPERTIES <name> <value>...])
# One CTest test per GoogleTest suite of <target>, named <prefix><suite>. Its
# cases run in one process through tests/run-gtest-group.sh, which still names
# every failing case on a line of its own and keeps a crash in one case from
# hiding the cases after it. A process per case cost more than the case itself:
# over a thousand processes per pass, most of the sanitizer passes' time.
# The suites are listed from the program after each build, as
# gtest_discover_tests lists its cases.
set(TOLVEX_GTEST_GROUP_RUNNER ${PROJECT_SOURCE_DIR}/tests/run-gtest-group.sh)
set(TOLVEX_GTEST_SUITES_LISTER ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)

function(tolvex_gtest_suites target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;TEST_FILTER" "ENVIRONMENT;PROPERTIES")
    get_property(counter TARGET ${target} PROPERTY TOLVEX_GTEST_SUITES_COUNTER)
    if(NOT counter)
        set(counter 0)
    endif()
    math(EXPR counter "${counter} + 1")
    set_property(TARGET ${target} PROPERTY TOLVEX_GTEST_SUITES_COUNTER ${counter})
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${counter}")

    # The properties as CTest reads them: each value one bracket argument, so
    # that a list such as the environment stays one value.
    # The runner exits 77 when every case was skipped.
    set(properties "WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] SKIP_RETURN_CODE 77")
    if(arg_ENVIRONMENT)
        string(APPEND properties " ENVIRONMENT [==[${arg_ENVIRONMENT}]==]")
    endif()
    while(arg_PROPERTIES)
        list(POP_FRONT arg_PROPERTIES name value)
        string(APPEND properties " ${name} [==[${value}]==]")
    endwhile()

    add_custom_command(TARGET ${target} POST_BUILD
        BYPRODUCTS "${base}_tests.cmake"
        COMMAND ${CMAKE_COMMAND}
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "RUNNER=${TOLVEX_GTEST_GROUP_RUNNER}"
            -D "PREFIX=${arg_TEST_PREFIX}"
            -D "FILTER=${arg_TEST_FILTER}"
            -D "CTEST_FILE=${base}_tests.cmake"
            -P "${TOLVEX_GTEST_SUITES_LISTER}"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        VERBATIM)
    file(WRITE "${base}_include.cmake"
        "if(EXISTS \"${base}_tests.cmake\")\n"
        "  include(\"${base}_tests.cmake\")\n"
        "  if(tolvex_suites)\n"
        "    set_tests_properties(\${tolvex_suites} PROPERTIES ${properties})\n"
        "  endif()\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
