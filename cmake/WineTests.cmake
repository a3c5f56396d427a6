# Running the Windows test programs under Wine: a prefix of our own in the
# build tree, and one wineserver kept alive for the whole run, since a Wine
# process without a running server takes seconds to start.
find_program(TOLVEX_WINESERVER NAMES wineserver REQUIRED)

set(TOLVEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# No Mono or Gecko: nothing here needs them, and Wine would offer to fetch them.
set(TOLVEX_EMULATOR_ENVIRONMENT
    "WINEPREFIX=${TOLVEX_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=")
set(TOLVEX_EMULATOR_TEST_PROPERTIES FIXTURES_REQUIRED wine)

# Starts the server (wineserver -p returns at once and the server stays; it
# fails when one already serves the prefix, which is as good), then creates the
# prefix on the first run, about ten seconds. Nothing may keep CTest's output
# pipe: the server and Wine's own services outlive the test.
add_test(NAME wine.start
    COMMAND sh -c "mkdir -p \"${TOLVEX_WINE_PREFIX}\" && { \"${TOLVEX_WINESERVER}\" -p || true; } </dev/null >/dev/null 2>&1 && ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot -i </dev/null >/dev/null 2>&1")
add_test(NAME wine.stop COMMAND ${TOLVEX_WINESERVER} -k)
set_tests_properties(wine.start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}" TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}")
