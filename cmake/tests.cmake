# Tests are named by their path under tests/, and run in the project's root.
find_package(GTest REQUIRED)
precompile(use_test_precompiled -DTAVELMOR_PRECOMPILE_TESTS -DGTEST_HAS_PTHREAD=1)
# Qt would put the path of the tree into every test, and so miss the compiler cache.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

add_layer(testing FOLDER tests/support EXCLUDE "/drive/|/main\\.cpp$|\\.scn$" PRECOMPILED ${use_test_precompiled}
          LINKS tavelmor_host Qt6::Test GTest::gmock GTest::gtest)
target_include_directories(tavelmor_testing PUBLIC tests)
add_program(tavelmor-drive tests/support/drive/*.cpp LINKS tavelmor_testing)

add_library(test_main OBJECT tests/support/main.cpp)
target_compile_options(test_main PRIVATE ${use_test_precompiled})
target_link_libraries(test_main PUBLIC tavelmor_testing)

set(test_environment QT_QPA_PLATFORM=offscreen)
# The sanitizers' checks make the same work take two to three times as long, the longest walks too.
set(test_timeout 600)
if(TAVELMOR_FLAGS MATCHES "sanitize")
  list(APPEND test_environment LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/leaks.supp)
  set(test_timeout 1800)
endif()
function(register_test name)
  add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${test_timeout} ENVIRONMENT "${test_environment}")
endfunction()

# One GoogleTest program for each folder that holds *_test.cpp files.
file(GLOB_RECURSE folders RELATIVE ${PROJECT_SOURCE_DIR}/tests CONFIGURE_DEPENDS tests/*_test.cpp)
list(TRANSFORM folders REPLACE "/[^/]+$" "")
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "_" program test_${folder})
  add_program(${program} tests/${folder}/*.cpp PRECOMPILED ${use_test_precompiled} LINKS test_main)
  add_dependencies(${program} tavelmor tavelmor-drive)
  register_test(${folder} ${program})
endforeach()
# The host's main window is tried on a laptop's screen, which has less room than the window asks for.
set_tests_properties(host PROPERTIES ENVIRONMENT "${test_environment};TAVELMOR_TEST_SCREEN=1366x768")
# The stress run starts stations of its own, which work on the books through the engines as the program does.
add_program(tavelmor-station tests/stress/station/*.cpp LINKS tavelmor_testing tavelmor_declarations)
add_dependencies(test_stress tavelmor-station)
# It loads every core for half a minute, which would upset the tests that measure time beside it. Its length is asked
# for when it runs, so it keeps its own time limit.
set_tests_properties(stress PROPERTIES RUN_SERIAL TRUE TIMEOUT 0)
# The driver's measure of a loaded machine is tried beside the driver's steps.
target_sources(test_driver PRIVATE tests/support/drive/processor_pace.cpp)
# Every other test reaches the module as a host does; this one calls its exports directly.
target_link_libraries(test_entry PRIVATE tavelmor_module)
# No layer beneath the module links the declarations, so their tests link them themselves.
foreach(folder IN LISTS folders)
  if(folder MATCHES "^declarations(/|$)")
    string(REPLACE "/" "_" program test_${folder})
    target_link_libraries(${program} PRIVATE tavelmor_declarations)
  endif()
endforeach()

file(GLOB_RECURSE scenarios RELATIVE ${PROJECT_SOURCE_DIR}/tests CONFIGURE_DEPENDS tests/*.scn)
list(FILTER scenarios EXCLUDE REGEX "^support/")
foreach(scenario IN LISTS scenarios)
  register_test(${scenario} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tavelmor-drive tests/${scenario})
  # A scenario named so runs on a laptop's screen of 1366 by 768 at 125 %, as the laptop walks do.
  if(scenario MATCHES "_laptop\\.scn$")
    set_tests_properties(${scenario} PROPERTIES ENVIRONMENT
                         "${test_environment};TAVELMOR_TEST_SCREEN=1366x768;QT_SCALE_FACTOR=1.25")
  endif()
endforeach()


# The benchmark drives the windows as the scenarios do, with steps of its own; bench/run builds it in release.
file(GLOB bench_sources CONFIGURE_DEPENDS bench/*.cpp tests/support/drive/*.cpp)
# Its walk of every window opens them as the tests' walk does.
list(APPEND bench_sources tests/programs/program_walk.cpp)
list(FILTER bench_sources EXCLUDE REGEX "/drive/main\\.cpp$")
add_executable(tavelmor-bench EXCLUDE_FROM_ALL ${bench_sources})
target_compile_options(tavelmor-bench PRIVATE ${use_precompiled})
target_include_directories(tavelmor-bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tavelmor-bench PRIVATE tavelmor_testing pkg::libpq)
# Its rows show HTML pages as the program does.
add_dependencies(tavelmor-bench tavelmor_module tavelmor_web)

# Every program of the table, opened on empty and on the sample books, and with the settings that open more of it.
file(GLOB program_walk_sources CONFIGURE_DEPENDS tests/programs/*.cpp tests/support/drive/*.cpp)
list(FILTER program_walk_sources EXCLUDE REGEX "/drive/main\\.cpp$|/programs/bad_input\\.cpp$")
add_executable(tavelmor-programs ${program_walk_sources})
target_compile_options(tavelmor-programs PRIVATE ${use_precompiled})
target_link_libraries(tavelmor-programs PRIVATE tavelmor_testing)
add_dependencies(tavelmor-programs tavelmor tavelmor_module)
foreach(books IN ITEMS empty samples)
  register_test(programs/${books} $<TARGET_FILE:tavelmor-programs> ${books})
  register_test(programs/${books}-all $<TARGET_FILE:tavelmor-programs> ${books} all)
endforeach()
foreach(switched IN ITEMS branch inflation ifrs unentitled)
  register_test(programs/samples-${switched} $<TARGET_FILE:tavelmor-programs> samples ${switched})
endforeach()
# Every declaration version that the register offers, each page and annex of its window, and the field-parameter window.
foreach(books IN ITEMS empty samples)
  register_test(programs/${books}-declarations $<TARGET_FILE:tavelmor-programs> ${books} declarations)
endforeach()
# The same on a laptop's screen of 1366 by 768 at 125 %, where the windows have the least room and fonts measure
# otherwise than at 100 %.
register_test(programs/empty-declarations-laptop $<TARGET_FILE:tavelmor-programs> empty declarations)
set_tests_properties(programs/empty-declarations-laptop PROPERTIES ENVIRONMENT
                     "${test_environment};TAVELMOR_TEST_SCREEN=1366x768;QT_SCALE_FACTOR=1.25")

# Bad values typed into every text field of every program's window; "full" types all of them into every field.
set(bad_input_sources ${program_walk_sources})
list(FILTER bad_input_sources EXCLUDE REGEX "/programs/walk\\.cpp$")
add_executable(tavelmor-bad-input ${bad_input_sources} tests/programs/bad_input.cpp)
target_compile_options(tavelmor-bad-input PRIVATE ${use_precompiled})
target_link_libraries(tavelmor-bad-input PRIVATE tavelmor_testing)
add_dependencies(tavelmor-bad-input tavelmor tavelmor_module)
register_test(programs/bad-input $<TARGET_FILE:tavelmor-bad-input>)
# The declarations' walk is the longest, the more so since it opens every saved draft again: it runs in four shares
# side by side.
set(bad_input_declaration_tests)
foreach(share IN ITEMS 1 2 3 4)
  register_test(programs/bad-input-declarations-${share} $<TARGET_FILE:tavelmor-bad-input> declarations ${share}/4)
  list(APPEND bad_input_declaration_tests programs/bad-input-declarations-${share})
endforeach()

# The longest tests start first, so that a run's time is not a long test begun last; a tree built afresh has no times
# of an earlier run for ctest to order them by.
set_tests_properties(programs/bad-input ${bad_input_declaration_tests} PROPERTIES COST 1000)
set_tests_properties(declarations/framework/gateway declarations/walk core/db/station_connections.scn
                     PROPERTIES COST 500)

# The web engine, a prebuilt library, frees some of its objects with another size than it made them with. Under the
# sanitizers that one check is off for the tests that show a web view, and only for them: the HTML pages of the
# declarations, the windows that show a report or a record in a web view, the scenarios of a whole year's work, and the
# walks that open every program.
if(TAVELMOR_FLAGS MATCHES "sanitize")
  set(web_view_tests ui/html declarations/pages ledger/vouchers/history.scn ledger/vouchers/tool_guards.scn
                     ledger/vuk431/e_record_window.scn ledger/vuk431/e_record_xml_viewer.scn programs/bad-input
                     ${bad_input_declaration_tests})
  foreach(scenario IN LISTS scenarios)
    if(scenario MATCHES "^declarations/pages/|^suite/")
      list(APPEND web_view_tests ${scenario})
    endif()
  endforeach()
  foreach(books IN ITEMS empty samples)
    list(APPEND web_view_tests programs/${books} programs/${books}-all)
  endforeach()
  foreach(switched IN ITEMS branch inflation ifrs unentitled declarations)
    list(APPEND web_view_tests programs/samples-${switched})
  endforeach()
  list(APPEND web_view_tests programs/empty-declarations programs/empty-declarations-laptop)
  set_property(TEST ${web_view_tests} APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=new_delete_type_mismatch=0)
endif()
