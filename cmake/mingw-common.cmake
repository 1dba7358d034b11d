# Shared part of the Windows cross-builds with Debian's mingw-w64 "-posix"
# compilers (std::thread and std::mutex need the POSIX thread model).
# Expects NACHTWERK_MINGW_TRIPLET to be set by the including toolchain file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${NACHTWERK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NACHTWERK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NACHTWERK_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${NACHTWERK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked: the programs need no libstdc++ or winpthread DLL beside them.
# Unused functions and data are left out, and the release program is built for
# size: a timer program has no hot loop, and it is downloaded whole.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Os -DNDEBUG")

# ctest and test discovery start the test programs under wine. WINEDEBUG keeps
# wine's own chatter out of the tests' output.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${NACHTWERK_WINE})
