# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers. The posix-threads variant
# is the one whose C++ library has std::thread and std::mutex.
# Give the Qt built for Windows with -DVIALWRIGHT_QT_WINDOWS=FOLDER and libxlsxwriter with
# -DVIALWRIGHT_XLSXWRITER_WINDOWS=FOLDER; the host's Qt tools of the same version (moc, rcc,
# uic) come from QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VIALWRIGHT_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VIALWRIGHT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIALWRIGHT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VIALWRIGHT_MINGW}-windres)

# try_compile projects read this file again without the cache: hand the Qt folder on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIALWRIGHT_QT_WINDOWS VIALWRIGHT_XLSXWRITER_WINDOWS)
set(CMAKE_FIND_ROOT_PATH /usr/${VIALWRIGHT_MINGW})
if(VIALWRIGHT_XLSXWRITER_WINDOWS)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${VIALWRIGHT_XLSXWRITER_WINDOWS})
endif()
if(VIALWRIGHT_QT_WINDOWS)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${VIALWRIGHT_QT_WINDOWS})
    set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, for moc, rcc and uic")
endif()
# pkg-config answers for the Windows libraries alone, never with the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${VIALWRIGHT_MINGW}/lib/pkgconfig")
if(VIALWRIGHT_XLSXWRITER_WINDOWS)
    set(ENV{PKG_CONFIG_LIBDIR}
        "${VIALWRIGHT_XLSXWRITER_WINDOWS}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
