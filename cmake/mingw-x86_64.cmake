# 64-bit Windows (PE32+), run under wine64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NACHTWERK_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(NACHTWERK_WINE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
