# Embeds `files` in `target`, each under its path relative to src/ or, outside src/, to the project's root.
function(embed target files)
  set(entries "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${file})
    string(REGEX REPLACE "^src/" "" name ${name})
    string(APPEND entries "<file alias=\"${name}\">${file}</file>\n")
  endforeach()
  set(base ${PROJECT_BINARY_DIR}/resources/${target})
  file(CONFIGURE OUTPUT ${base}.qrc CONTENT "<RCC><qresource>\n${entries}</qresource></RCC>\n" @ONLY)
  # Format 1 holds no file times, so equal files give equal code in every tree.
  add_custom_command(
    OUTPUT ${base}.cpp
    COMMAND ${CMAKE_COMMAND} -E env QT_HASH_SEED=0 $<TARGET_FILE:Qt6::rcc> --format-version 1 --no-zstd --name ${target}
            --output ${base}.raw ${base}.qrc
    COMMAND sed "/^ *\\/\\//d" ${base}.raw > ${base}.cpp
    DEPENDS ${base}.qrc ${files} COMMENT "Embedding the files of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${base}.cpp)
endfunction()

# A shared library of everything in a folder: its C++ files are compiled, and all others embedded.
function(add_layer name)
  cmake_parse_arguments(layer "" "FOLDER;EXCLUDE;RESOURCES;PRECOMPILED" "LINKS" ${ARGN})
  if(NOT layer_FOLDER)
    set(layer_FOLDER src/${name})
  endif()
  if(NOT layer_PRECOMPILED)
    set(layer_PRECOMPILED ${use_precompiled})
  endif()

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${layer_FOLDER}/*)
  if(layer_RESOURCES)
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${layer_RESOURCES}/*)
    list(APPEND files ${more})
  endif()
  if(layer_EXCLUDE)
    list(FILTER files EXCLUDE REGEX ${layer_EXCLUDE})
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(FILTER files EXCLUDE REGEX "\\.(cpp|h|md)$")

  set(target tavelmor_${name})
  add_library(${target} SHARED ${sources})
  embed(${target} "${files}")
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_compile_options(${target} PRIVATE ${layer_PRECOMPILED})
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
endfunction()

# A program of the files that match `pattern`. The module and the HTML engine are built with it, since it loads them.
function(add_program name pattern)
  cmake_parse_arguments(program "" "PRECOMPILED" "LINKS" ${ARGN})
  if(NOT program_PRECOMPILED)
    set(program_PRECOMPILED ${use_precompiled})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${pattern})
  if(sources)
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${program_PRECOMPILED})
    target_link_libraries(${name} PRIVATE ${program_LINKS})
    add_dependencies(${name} tavelmor_module tavelmor_web)
  endif()
endfunction()
