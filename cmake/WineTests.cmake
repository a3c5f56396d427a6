# Running the Windows test programs under Wine: a prefix of our own in the
# build tree, one wineserver kept alive for the whole run (a Wine process
# without a running server takes seconds to start), and a private X display
# with a window manager for the programs that show windows.
find_program(TOLVEX_WINESERVER NAMES wineserver REQUIRED)

set(TOLVEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(TOLVEX_WINE_STATE ${CMAKE_BINARY_DIR}/wine-display)
# No Mono or Gecko: nothing here needs them, and Wine would offer to fetch them.
set(TOLVEX_EMULATOR_ENVIRONMENT
    "WINEPREFIX=${TOLVEX_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;TOLVEX_WINE_STATE=${TOLVEX_WINE_STATE}")
# A test that hangs fails after five minutes rather than holding the run.
set(TOLVEX_EMULATOR_TEST_PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
# Every test program runs on the private display, once it is up.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)

# Ends a server left by an earlier run, whose desktop may belong to a display
# that is gone; starts the display, then makes the prefix on the first run (about ten
# seconds) and starts the server, which thereby belongs to the display.
# Nothing may keep CTest's output pipe: the display, the server and Wine's own
# services outlive the test.
add_test(NAME wine.start
    COMMAND sh -c "${TOLVEX_WINESERVER} -k 2>/dev/null; \"${PROJECT_SOURCE_DIR}/scripts/wine-display.sh\" start \"${TOLVEX_WINE_STATE}\" </dev/null >/dev/null 2>&1 && \
        DISPLAY=$(cat \"${TOLVEX_WINE_STATE}/display\") \"${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh\" </dev/null >/dev/null 2>&1")
add_test(NAME wine.stop
    COMMAND sh -c "${TOLVEX_WINESERVER} -k; \"${PROJECT_SOURCE_DIR}/scripts/wine-display.sh\" stop \"${TOLVEX_WINE_STATE}\"")
set_tests_properties(wine.start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}" TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${TOLVEX_EMULATOR_ENVIRONMENT}")

# A second prefix that looks as Windows does where Wine's own differs: fonts
# with Tahoma's and Segoe UI's real vertical metrics, made at its first start,
# and a light-on-dark colour scheme. Its server has a display of its own:
# making a prefix on the first one slowed every later Wine program there by
# some twenty seconds.
set(TOLVEX_WINE_LOOK_STATE ${CMAKE_BINARY_DIR}/wine-display-windows-look)
set(TOLVEX_WINDOWS_LOOK_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix-windows-look;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;TOLVEX_WINE_STATE=${TOLVEX_WINE_LOOK_STATE}")
add_test(NAME wine-look.start
    COMMAND sh -c "${TOLVEX_WINESERVER} -k 2>/dev/null; \"${PROJECT_SOURCE_DIR}/scripts/wine-display.sh\" start \"${TOLVEX_WINE_LOOK_STATE}\" </dev/null >/dev/null 2>&1 && \
        DISPLAY=$(cat \"${TOLVEX_WINE_LOOK_STATE}/display\") \"${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh\" windows-look </dev/null >/dev/null 2>&1")
add_test(NAME wine-look.stop
    COMMAND sh -c "${TOLVEX_WINESERVER} -k; \"${PROJECT_SOURCE_DIR}/scripts/wine-display.sh\" stop \"${TOLVEX_WINE_LOOK_STATE}\"")
set_tests_properties(wine-look.start PROPERTIES FIXTURES_SETUP wine-look
    ENVIRONMENT "${TOLVEX_WINDOWS_LOOK_ENVIRONMENT}" TIMEOUT 300)
set_tests_properties(wine-look.stop PROPERTIES FIXTURES_CLEANUP wine-look
    ENVIRONMENT "${TOLVEX_WINDOWS_LOOK_ENVIRONMENT}")
