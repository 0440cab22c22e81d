# Cross builds for arm64 Linux (the phones' processor) with Debian's cross compiler, against the
# arm64 libraries that scripts/setup-arm64 unpacks. Programs and tests run through qemu, which
# CTest uses as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{SHOOTER_ARM64_SYSROOT})
  set(SHOOTER_ARM64_SYSROOT "$ENV{SHOOTER_ARM64_SYSROOT}" CACHE PATH "Unpacked arm64 libraries")
else()
  set(SHOOTER_ARM64_SYSROOT "/opt/shooter-arm64-sysroot" CACHE PATH "Unpacked arm64 libraries")
endif()
set(_libs "${SHOOTER_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")

# The compiler keeps its own C library; the unpacked folder adds the other libraries' headers and
# files, searched by find_package, find_library and pkg-config alike (never this machine's own).
set(CMAKE_FIND_ROOT_PATH "${SHOOTER_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${_libs}/pkgconfig:${SHOOTER_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${SHOOTER_ARM64_SYSROOT}")
set(_includes "-isystem ${SHOOTER_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu -isystem ${SHOOTER_ARM64_SYSROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "${_includes}")
set(CMAKE_C_FLAGS_INIT "${_includes}")
# Libraries that the linked ones need in turn are found here, and qemu's programs load them from
# here without any environment.
# (PulseAudio keeps its private library in a folder of its own.)
# An RPATH rather than a RUNPATH, since it also serves the libraries' own dependencies.
set(_link "-L${_libs} -Wl,--disable-new-dtags")
foreach(_dir "${_libs}" "${_libs}/pulseaudio")
  string(APPEND _link " -Wl,-rpath-link,${_dir} -Wl,-rpath,${_dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_link}")

# qemu finds the arm64 program loader and C library in the cross compiler's folder, and the other
# libraries in the unpacked folder (also those that a library's own search path would miss).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
    -E "LD_LIBRARY_PATH=${_libs}:${_libs}/pulseaudio")
