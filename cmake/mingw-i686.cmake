# 32-bit Windows (PE32), as the program was first made; runs under wine with wine32.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NACHTWERK_MINGW_TRIPLET i686-w64-mingw32)
find_program(NACHTWERK_WINE NAMES wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
