# Running the Windows test programs under Wine: a prefix of our own in the
# build tree, and one wineserver kept alive for the whole run, since a Wine
# process without a running server takes seconds to start.
find_program(TOLVEX_WINESERVER NAMES wineserver REQUIRED)

set(TOLVEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# No Mono or Gecko: nothing here needs them, and Wine would offer to fetch them.
set(TOLVEX_EMULATOR_ENVIRONMENT
    "WINEPREFIX=${TOLVEX_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
set(TOLVEX_EMULATOR_TEST_PROPERTIES FIXTURES_REQUIRED wine)

# Makes the prefix on the first run (about ten seconds) and starts the
# server. Nothing may keep CTest's output pipe: the server and Wine's own
# services outlive the test.
add_test(NAME wine.start
    COMMAND sh -c "\"${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh\" </dev/null >/dev/null 2>&1")
add_test(NAME wine.stop COMMAND ${TOLVEX_WINESERVER} -k)
set_tests_properties(wine.start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}" TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}")
