# 32-bit Windows (PE32), as the program was first made; its programs run
# under the 32-bit wine that scripts/wine32.sh provides.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NACHTWERK_MINGW_TRIPLET i686-w64-mingw32)
set(NACHTWERK_WINE ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine32.sh run wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
