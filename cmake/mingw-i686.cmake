# Cross-compiles for 32-bit Windows with MinGW-w64's posix thread model
# (std::thread and std::mutex need it) and runs the results under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CHROMADEX_TARGET_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${CHROMADEX_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CHROMADEX_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CHROMADEX_TARGET_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CHROMADEX_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every Windows program of the build runs through this wrapper, which gives
# it the build folder's private Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-exec)
