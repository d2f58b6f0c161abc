# CMake's own precompiled header lies in the build tree, which makes every tree miss the compiler cache. Ours lies in the
# user's cache folder, keyed by compiler, Qt, flags and content, and is shared by all trees.

set(precompiled_source ${CMAKE_CURRENT_LIST_DIR}/precompiled.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${precompiled_source})

# Sets `result` to the compiler options that use the header, compiled with the further arguments as extra flags.
function(precompile result)
  get_target_property(qt_folders Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER qt_folders INCLUDE REGEX "/qt6$")
  list(GET qt_folders 0 qt)
  set(flags ${compile_flags} ${ARGN} -isystem ${qt} -isystem ${qt}/QtCore -isystem ${qt}/QtGui -isystem ${qt}/QtWidgets)

  file(SHA1 ${precompiled_source} content)
  string(SHA1 key "${CMAKE_CXX_COMPILER_VERSION} ${Qt6_VERSION} ${flags} ${content}")
  set(cache "$ENV{XDG_CACHE_HOME}")
  if(NOT cache)
    set(cache "$ENV{HOME}/.cache")
  endif()
  set(folder ${cache}/tavelmor/precompiled/${key})

  file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
  if(NOT EXISTS ${folder}/precompiled.pch)
    file(COPY ${precompiled_source} DESTINATION ${folder})
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
              -x c++-header ${folder}/precompiled.h -o ${folder}/precompiled.pch
      WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${result} "SHELL:-Xclang -include-pch -Xclang \"${folder}/precompiled.pch\"" PARENT_SCOPE)
endfunction()

precompile(use_precompiled)
