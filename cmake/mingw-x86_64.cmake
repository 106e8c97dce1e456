# Cross-builds Kesvo for 64-bit Windows: cmake --toolchain cmake/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KESVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(KESVO_WINEARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
