# A fuzzer for each tests/fuzz/LAYER/NAME_fuzz.cpp, linked against that layer. The layers are then built with the
# fuzzer's coverage and the sanitizers (the preset `fuzz`), so that it is guided through the readers' own code.
if(NOT TAVELMOR_FLAGS MATCHES "fuzzer-no-link")
  message(FATAL_ERROR "The fuzzers need -fsanitize=fuzzer-no-link in TAVELMOR_FLAGS: use the preset fuzz")
endif()
file(GLOB_RECURSE fuzzers RELATIVE ${PROJECT_SOURCE_DIR}/tests/fuzz CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
foreach(fuzzer IN LISTS fuzzers)
  string(REGEX MATCH "^[^/]+" layer ${fuzzer})
  get_filename_component(name ${fuzzer} NAME_WE)
  # Those that work on a company of the tests' server need the tests' support, built with -DBUILD_TESTING=ON.
  if(NOT TARGET tavelmor_${layer})
    continue()
  endif()
  add_executable(${name} tests/fuzz/${fuzzer})
  target_compile_options(${name} PRIVATE ${use_precompiled})
  target_link_libraries(${name} PRIVATE tavelmor_${layer})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # No layer beneath the module links the declarations, so those on the tests' server link them themselves.
  if(layer STREQUAL "testing")
    target_link_libraries(${name} PRIVATE tavelmor_declarations)
  endif()
endforeach()
