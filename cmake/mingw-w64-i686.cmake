# 32-bit Windows, for a PosAPI.dll that is shipped only as a 32-bit library:
# a 64-bit program cannot load it.
set(TOLVEX_MINGW_PROCESSOR x86)
set(TOLVEX_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
