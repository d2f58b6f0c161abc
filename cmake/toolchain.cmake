# One set of flags for every file, so that one precompiled header serves them all.
set(TAVELMOR_FLAGS "-O0 -gline-tables-only" CACHE STRING "Optimisation, debugging and sanitizer flags")
separate_arguments(preset_flags UNIX_COMMAND "${TAVELMOR_FLAGS}")
set(compile_flags -std=c++20 -fPIC -pthread -fvisibility-inlines-hidden -DQT_NO_DEBUG -DQT_NO_KEYWORDS ${preset_flags})

add_compile_options(${compile_flags} -Wall -Wextra -Werror -Wno-missing-field-initializers)
include_directories(src)

# Windows and services register themselves as their library loads, so no library may be dropped as unneeded.
add_link_options(${preset_flags} -fuse-ld=mold -Wl,--no-as-needed)
if(NOT TAVELMOR_FLAGS MATCHES "sanitize")
  add_link_options(-Wl,--no-undefined)
endif()
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# With these settings a second work tree builds from the first one's cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
