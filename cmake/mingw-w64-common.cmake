# Cross build for Windows with Debian's MinGW-w64 (the posix thread model,
# which std::thread needs). Included by the toolchain file of one processor,
# which sets TOLVEX_MINGW_PROCESSOR and TOLVEX_MINGW_TRIPLET first. Test
# programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TOLVEX_MINGW_PROCESSOR})
set(CMAKE_C_COMPILER ${TOLVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVEX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOLVEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the compiler's run-time statically so that a test finds no missing
# DLL under Wine; PosAPI.dll is the only DLL a program needs beside itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
