# Writes CTEST_FILE: one test per GoogleTest suite of PROGRAM (limited to the
# cases FILTER names), run through RUNNER, and the list tolvex_suites of their
# names. Run by tolvex_gtest_suites after each build of PROGRAM.
cmake_minimum_required(VERSION 3.25)

# The program's cases, as "Suite.Case" names, limited by a gtest filter.
function(list_cases filter result)
    execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=${filter}"
        TIMEOUT 60 RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} could not list its tests (${status}):\n${listed}${errors}")
    endif()
    # A parameterised case's line ends in a comment with its parameter, which
    # may hold anything: it goes before the lines become a list.
    string(REGEX REPLACE " *#[^\n]*" "" listed "${listed}")
    string(REPLACE "\n" ";" lines "${listed}")
    set(cases "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^  +([^ ]+)$")
            list(APPEND cases "${suite}${CMAKE_MATCH_1}")
        elseif(line MATCHES "^([^ ]+\\.)$")
            set(suite "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${result} "${cases}" PARENT_SCOPE)
endfunction()

function(suite_of name result)
    string(REGEX REPLACE "\\.[^.]*$" "" suite "${name}")
    set(${result} "${suite}" PARENT_SCOPE)
endfunction()

if(FILTER)
    list_cases("${FILTER}" chosen)
    list_cases("*" all)
else()
    list_cases("*" chosen)
    set(all "${chosen}")
endif()

set(suites "")
foreach(name IN LISTS chosen)
    suite_of("${name}" suite)
    list(APPEND suites "${suite}")
    list(APPEND "cases_${suite}" "${name}")
endforeach()
foreach(name IN LISTS all)
    suite_of("${name}" suite)
    if(NOT DEFINED "count_${suite}")
        set("count_${suite}" 0)
    endif()
    math(EXPR "count_${suite}" "${count_${suite}} + 1")
endforeach()
list(REMOVE_DUPLICATES suites)

set(script "set(tolvex_suites)\n")
foreach(suite IN LISTS suites)
    list(LENGTH "cases_${suite}" chosen_count)
    if(chosen_count EQUAL "${count_${suite}}")
        set(suite_filter "${suite}.*")
    else()
        # Only some of the suite's cases: named one by one.
        list(JOIN "cases_${suite}" ":" suite_filter)
    endif()
    string(APPEND script
        "add_test([==[${PREFIX}${suite}]==] [==[${RUNNER}]==] [==[${PROGRAM}]==] [==[${suite_filter}]==])\n"
        "list(APPEND tolvex_suites [==[${PREFIX}${suite}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
