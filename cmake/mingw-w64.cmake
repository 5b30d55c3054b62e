# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread needs). QK_WINDOWS_PREFIX names the prefix that
# scripts/windows_deps.sh fills with the static libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(qk_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${qk_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qk_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${qk_triplet}-windres)
set(CMAKE_AR ${qk_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${qk_triplet}-ranlib CACHE FILEPATH "")

if(QK_WINDOWS_PREFIX)
  set(CMAKE_FIND_ROOT_PATH ${QK_WINDOWS_PREFIX} /usr/${qk_triplet})
else()
  set(CMAKE_FIND_ROOT_PATH /usr/${qk_triplet})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files, never the build machine's.
if(QK_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${QK_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
