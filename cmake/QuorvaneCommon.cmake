# Shared helpers for every folder of the project.

include(CheckCXXCompilerFlag)

# Hardening of the project's own code (every target that takes the project's
# warnings, and the wire library): a canary in every function with a local
# array or an address taken, glibc's checked string and memory functions in
# the optimised builds (they need the optimiser, and the sanitizer build does
# its own checking at -O0), the control-flow protection of the processor
# where the compiler offers it, and no printf-style call with a format that
# is not a literal.
set(QUORVANE_HARDENING_OPTIONS -Wformat -Werror=format-security)
foreach(flag -fstack-protector-strong -fcf-protection)
  string(MAKE_C_IDENTIFIER "QUORVANE_HAVE${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have})
    list(APPEND QUORVANE_HARDENING_OPTIONS ${flag})
  endif()
endforeach()
if(NOT QUORVANE_SANITIZE)
  list(APPEND QUORVANE_HARDENING_OPTIONS $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()

function(quorvane_hardening target)
  target_compile_options(${target} PRIVATE ${QUORVANE_HARDENING_OPTIONS})
endfunction()

function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  quorvane_hardening(${target})
endfunction()

# quorvane_start_library_order(<target>)
# For a program that shows the console's window: the order of the shared
# libraries it needs, which is the order in which the dynamic loader looks
# each symbol up, for the program and for every library it loads (the
# toolkit's plug-ins among them). First OpenSSL's crypto library: it is built
# to bind every call it makes as it is loaded, some 3 000 of them to its own
# functions, each looked up from the first library on. Then the toolkit's
# libraries, the C++ runtime and the C library, which define nearly every
# other symbol; the logging and TLS libraries, which also bind all their
# calls at load; the rest after them. Measured on the console's start-up
# under Xvfb: 4.2 M instructions fewer of 96.8 M (4.3 %), the same
# relocations; in time, the same program linked with and without the order
# taking turns, two runs of 201 pairs at a load of 16 to 18: 0.973 and
# 0.976 of the processor time to the first frame in median (the second's
# median between 0.953 and 0.999 in 95 % of resamplings), 0.974 and 0.989
# of the wall time. lld writes the libraries in the order they are named,
# whatever objects use them; with another linker the order may stay as it
# was (the names are given again later, where the linker adds them anyway).
# Not in the sanitizer build, whose runtime must come first.
function(quorvane_start_library_order target)
  if(QUORVANE_SANITIZE)
    return()
  endif()
  target_link_options(${target} PRIVATE
    ${OPENSSL_CRYPTO_LIBRARY}
    $<TARGET_FILE:Qt5::Widgets> $<TARGET_FILE:Qt5::Gui> $<TARGET_FILE:Qt5::Core>
    -lstdc++ -l:libc.so.6
    $<TARGET_FILE:log4cplus::log4cplus> ${OPENSSL_SSL_LIBRARY}
    -lgcc_s -l:libm.so.6)
endfunction()

# quorvane_add_library(<name> <STATIC|OBJECT> [BATCHED] [TEST_CODE] [NO_AUTOGEN] [HARDENING_ONLY] <source>...)
# A library of the project: the project's warnings and hardening
# (HARDENING_ONLY: the hardening alone, for generated code), and the build
# settings of its kind (QuorvaneBuildSpeed.cmake): BATCHED compiles its files
# in batches; TEST_CODE is code only the tests link, at -Og with line tables
# only; NO_AUTOGEN runs no moc, uic or rcc on it. moc runs without the
# library paths.
function(quorvane_add_library name type)
  cmake_parse_arguments(L "BATCHED;TEST_CODE;NO_AUTOGEN;HARDENING_ONLY" "" "" ${ARGN})
  add_library(${name} ${type} ${L_UNPARSED_ARGUMENTS})
  if(L_NO_AUTOGEN)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  else()
    quorvane_moc_without_library_paths(${name})
  endif()
  if(L_HARDENING_ONLY)
    quorvane_hardening(${name})
  else()
    quorvane_warnings(${name})
  endif()
  if(L_BATCHED)
    quorvane_batched(${name})
  endif()
  if(L_TEST_CODE)
    quorvane_test_optimisation(${name})
    quorvane_line_tables_only(${name})
  endif()
endfunction()

# quorvane_add_dev_program(<name> [TEST_CODE] <source>...)
# A program for the developers (a test, a benchmark, a tool to look at the
# console), not the console: the project's warnings, line tables only, moc
# without the library paths or Qt's (QuorvaneBuildSpeed.cmake). TEST_CODE:
# a test's own code, at -Og.
function(quorvane_add_dev_program name)
  cmake_parse_arguments(P "TEST_CODE" "" "" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  quorvane_warnings(${name})
  if(P_TEST_CODE)
    quorvane_test_optimisation(${name})
  endif()
  quorvane_line_tables_only(${name})
  quorvane_moc_without_library_paths(${name} PROGRAM)
endfunction()

# quorvane_add_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# Adds a Qt Test executable (a developers' program of test code) and
# registers it with CTest, running offscreen.
function(quorvane_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  quorvane_add_dev_program(${T_NAME} TEST_CODE ${T_SOURCES})
  quorvane_skip_empty_mocs(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  # The same Qt modules for every test program, which lets them share one
  # precompiled header (tests/support).
  if(TARGET testprogramflags)
    target_link_libraries(${T_NAME} PRIVATE testprogramflags)
  endif()
  quorvane_test_precompiled_header(${T_NAME})
  set_property(GLOBAL APPEND PROPERTY QUORVANE_TEST_PROGRAMS ${T_NAME})
  # A modal dialog no test helper takes up fails the test (tests/support).
  if(TARGET modalguard)
    target_link_libraries(${T_NAME} PRIVATE modalguard)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(T_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVANE_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # The instrumented build runs slower: the bounds inside the tests get a
  # factor of 4 (QUORVANE_TEST_TIME_SCALE, scripts/sanitize), but a whole
  # program drawing hundreds of windowed cases ran up to 80 times as long as
  # in the normal build on a busy machine (a row-action property past
  # 1 200 s). CTest's limit there, and QTest's own limit on one test function
  # (300 s unless told), are ten times the normal one: they catch a hang,
  # not a slow case.
  if(QUORVANE_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 10")
    list(APPEND T_ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# quorvane_add_test_folder(PREFIX p LIBS lib ...)
# Every tst_<name>.cpp of the calling folder becomes one test executable
# <p>_<name>; files named <name>_*.cpp / .h beside it (fixtures) are compiled in.
# Helpers that several tests share are headers named <Subject>TestSupport.h:
# those of every test in tests/support/, those of one folder's tests beside
# them.
function(quorvane_add_test_folder)
  cmake_parse_arguments(F "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  foreach(src ${tests})
    get_filename_component(base "${src}" NAME_WE)
    string(REGEX REPLACE "^tst_" "" name "${base}")
    file(GLOB extra CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}_*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${name}_*.h")
    quorvane_add_test(NAME ${F_PREFIX}_${name} SOURCES ${src} ${extra} LIBS ${F_LIBS})
  endforeach()
endfunction()
