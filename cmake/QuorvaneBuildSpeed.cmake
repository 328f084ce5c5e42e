# What keeps a cold build short, as helpers that the targets' own
# CMakeLists.txt call where they make them (quorvane_add_library,
# quorvane_add_dev_program and quorvane_add_test in QuorvaneCommon.cmake call
# them for their targets). Most of a compile here parses the same Qt, Thrift
# and standard headers again and writes debug information for them; each
# setting below cuts one of those costs. What each saved, measured, is in
# cmake/BUILD-NOTES.md.
#
# - quorvane_batched(<library>): the library's files compiled in batches (a
#   unity build), so the headers they share are parsed once a batch; its moc
#   output is compiled in the last batch rather than on its own
#   (QUORVANE_UNITY_BUILD, QUORVANE_MOC_IN_UNITY). The libraries not batched
#   are written to be compiled file by file (the stand-in's areas each open
#   the namespace of their own interface file, whose records share names).
# - quorvane_line_tables_only(<target>): the test programs, the benchmarks
#   and the libraries only the tests link carry line tables only: file and
#   line in every backtrace, no variables to step through
#   (QUORVANE_PROGRAM_FULL_DEBUG_INFO gives them full debug information).
# - quorvane_test_optimisation(<target>): the tests' own code is optimised at
#   -Og in the optimised build types; what they test, the libraries, is
#   compiled as the build type says (QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL).
#   The benchmarks keep the build type's level: they time their own code.
# - quorvane_moc_without_library_paths(<target> [PROGRAM]): moc runs without
#   the include paths of the standard library, the system's other libraries
#   and the generated Thrift code (a wrapper, moc-without-library-paths.in,
#   drops their -I<dir>; CMake has no means of its own to give moc fewer
#   paths than the compiler): none of their headers declares a type to Qt.
#   A PROGRAM (a test or a benchmark: its classes take no type from Qt's
#   headers that moc must know) runs it without Qt's folders too
#   (QUORVANE_MOC_WITHOUT_LIBRARY_PATHS). quorvane_add_moc_check() adds the
#   test that checks moc writes the same with and without them.
# - quorvane_test_precompiled_header(<program>): the test programs share one
#   precompiled header (tests/support/TestProgramHeaders.h); each is given
#   the same Qt modules for it (testprogramflags)
#   (QUORVANE_TEST_PRECOMPILED_HEADER); the window tests, those that link
#   windowtestsupport, share a larger one that holds the window helpers too
#   (tests/support/WindowTestProgramHeaders.h,
#   quorvane_window_test_precompiled_headers()). The libraries have none: with full
#   debug information and batches that parse each header once anyway, GCC
#   spent more writing debug information for it than it saved.
# - The optimised build types track no variable locations through the
#   optimiser's passes (-fno-var-tracking-assignments), for every target:
#   file, line, types and the values the optimiser keeps stay in the debug
#   information (QUORVANE_PRECISE_VARIABLE_LOCATIONS gives them back; the
#   Debug build type does not optimise).

option(QUORVANE_UNITY_BUILD "Compile each library in batches of its files" ON)
set(QUORVANE_UNITY_BATCH_SIZE 64 CACHE STRING "Files of a library compiled together")
option(QUORVANE_MOC_IN_UNITY "Compile the moc output of a library in its last batch" ON)
option(QUORVANE_PRECISE_VARIABLE_LOCATIONS "Track variable locations through the optimiser in the optimised build types" OFF)
if(NOT QUORVANE_PRECISE_VARIABLE_LOCATIONS)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
endif()
option(QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL "Optimise the test code as the build type says, not at -Og" OFF)
option(QUORVANE_PROGRAM_FULL_DEBUG_INFO "Full debug information in the test programs and benchmarks" OFF)
option(QUORVANE_TEST_PRECOMPILED_HEADER "Compile the test programs with one precompiled header (tests/support/TestProgramHeaders.h)" ON)
option(QUORVANE_MOC_WITHOUT_LIBRARY_PATHS "Run moc without the include paths of the standard library, the non-Qt libraries and the Thrift code" ON)

# The folders the moc wrappers leave out: the compiler's own (the standard
# library, and /usr/include where Thrift, Boost, OpenSSL and log4cplus are)
# and the generated Thrift code; for programs Qt's as well. Qt's other
# folders and the project's stay.
function(_quorvane_moc_dropped_dirs out)
  set(dirs ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} /usr/include /usr/local/include */gen-cpp)
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

function(_quorvane_qt_top out)
  get_target_property(qt_dirs Qt5::Core INTERFACE_INCLUDE_DIRECTORIES)
  list(GET qt_dirs 0 qt_top)
  string(REGEX REPLACE "/+$" "" qt_top "${qt_top}")
  set(${out} "${qt_top}" PARENT_SCOPE)
endfunction()

# Writes <file>: moc less the include paths -I<dir> of <dir>... (shell
# patterns), from moc-without-library-paths.in.
function(_quorvane_write_moc_wrapper file)
  get_target_property(QUORVANE_REAL_MOC Qt5::moc IMPORTED_LOCATION)
  list(TRANSFORM ARGN PREPEND "-I")
  list(JOIN ARGN "|" QUORVANE_MOC_DROPPED_INCLUDES)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moc-without-library-paths.in" "${file}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# quorvane_moc_without_library_paths(<target> [PROGRAM])
function(quorvane_moc_without_library_paths t)
  if(NOT QUORVANE_MOC_WITHOUT_LIBRARY_PATHS)
    return()
  endif()
  cmake_parse_arguments(M "PROGRAM" "" "" ${ARGN})
  # Both wrappers are written when the first target asks for one (Qt is
  # found by then).
  get_property(written GLOBAL PROPERTY QUORVANE_MOC_WRAPPERS_WRITTEN)
  if(NOT written)
    _quorvane_moc_dropped_dirs(dirs)
    _quorvane_qt_top(qt_top)
    _quorvane_write_moc_wrapper("${CMAKE_BINARY_DIR}/moc-without-library-paths" ${dirs})
    _quorvane_write_moc_wrapper("${CMAKE_BINARY_DIR}/moc-without-library-or-qt-paths"
      ${dirs} "${qt_top}" "${qt_top}/*" */mkspecs/*)
    set_property(GLOBAL PROPERTY QUORVANE_MOC_WRAPPERS_WRITTEN TRUE)
  endif()
  if(M_PROGRAM)
    set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE "${CMAKE_BINARY_DIR}/moc-without-library-or-qt-paths")
  else()
    set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE "${CMAKE_BINARY_DIR}/moc-without-library-paths")
  endif()
endfunction()

# The test moc_without_library_paths: after a build, plain moc and the
# wrappers run side by side on a few files that make plain moc read headers
# from every kind of folder left out (the check fails when none of them does
# any more: choose others then): a header of a page library that takes the
# application context (the standard library, Boost and the other system
# libraries) and a test program (those, Qt's headers and the generated
# Thrift code). Each file costs a run of plain moc over all it includes:
# checking every file of a few targets took a minute of the test suite.
# Called once the targets it names exist.
function(quorvane_add_moc_check)
  if(NOT QUORVANE_MOC_WITHOUT_LIBRARY_PATHS)
    return()
  endif()
  set(checks "")
  foreach(check "pages_connectionpage=pages/connectionpage/monitoringtab.h"
                "pages_policies_sharedtabs=tests/pages/policies/tst_sharedtabs.cpp")
    string(REPLACE "=" ";" check "${check}")
    list(GET check 0 t)
    list(GET check 1 file)
    if(TARGET ${t})
      get_target_property(bin ${t} BINARY_DIR)
      list(APPEND checks "${bin}/CMakeFiles/${t}_autogen.dir/AutogenInfo.json=${CMAKE_SOURCE_DIR}/${file}")
    endif()
  endforeach()
  list(JOIN checks "|" checks)
  set(compiler_dirs ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  list(REMOVE_ITEM compiler_dirs /usr/include /usr/local/include)
  list(JOIN compiler_dirs "," compiler_dirs)
  _quorvane_qt_top(qt_top)
  set(kinds "the standard library and the compiler's folders=${compiler_dirs}"
            "the system's other libraries=/usr/include,/usr/local/include"
            "the generated Thrift code=*/gen-cpp"
            "Qt's folders (test programs only)=${qt_top},${qt_top}/*,*/mkspecs/*")
  list(JOIN kinds "|" kinds)
  get_target_property(real_moc Qt5::moc IMPORTED_LOCATION)
  add_test(NAME moc_without_library_paths
    COMMAND "${CMAKE_COMMAND}" "-DREAL_MOC=${real_moc}" "-DOUT=${CMAKE_BINARY_DIR}/moc-check"
            "-DCHECKS=${checks}" "-DKINDS=${kinds}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuorvaneMocCheck.cmake")
endfunction()

# The AUTOMOC folder of <target>.
function(_quorvane_autogen_dir t out)
  get_target_property(bin ${t} BINARY_DIR)
  get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    set(autogen "${bin}/${t}_autogen")
  endif()
  set(${out} "${autogen}" PARENT_SCOPE)
endfunction()

# quorvane_batched(<library>): AUTOMOC still writes mocs_compilation.cpp
# (which includes a moc_*.cpp per header with a Q_OBJECT, each of them its
# header); it is kept out of the compile and included by a file of the
# library's own, so the headers are parsed once. Call it once the library's
# AUTOMOC is what it will be.
function(quorvane_batched t)
  if(NOT QUORVANE_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORVANE_UNITY_BATCH_SIZE})
  get_target_property(automoc ${t} AUTOMOC)
  if(NOT automoc OR NOT QUORVANE_MOC_IN_UNITY)
    return()
  endif()
  _quorvane_autogen_dir(${t} autogen)
  get_target_property(bin ${t} BINARY_DIR)
  set(mocs "${autogen}/mocs_compilation.cpp")
  set(wrapper "${bin}/${t}_mocs_in_batch.cpp")
  file(CONFIGURE OUTPUT "${wrapper}" CONTENT "// Generated: the moc output of ${t}, compiled with its files.\n#include \"${mocs}\"\n")
  set_source_files_properties("${mocs}" TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${t} PRIVATE "${wrapper}")
endfunction()

function(quorvane_line_tables_only t)
  if(NOT QUORVANE_PROGRAM_FULL_DEBUG_INFO)
    target_compile_options(${t} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  endif()
endfunction()

function(quorvane_test_optimisation t)
  if(NOT QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL)
    target_compile_options(${t} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)
  endif()
endfunction()

# ccache caches a compile that loads a precompiled header only when told
# that it need not check the header's macros and time stamps against the
# source (it hashes the precompiled header itself).
function(quorvane_ccache_with_pch t)
  get_target_property(launcher ${t} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache$")
    set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${launcher}")
  endif()
endfunction()

# quorvane_test_precompiled_header(<program>): the header of
# testprogramheaders (tests/support), where it is made.
function(quorvane_test_precompiled_header t)
  if(TARGET testprogramheaders)
    target_precompile_headers(${t} REUSE_FROM testprogramheaders)
    quorvane_ccache_with_pch(${t})
  endif()
endfunction()

# The targets <target> links, directly or through the libraries it links
# (their INTERFACE_LINK_LIBRARIES), into <out>.
function(_quorvane_linked_targets t out)
  set(seen "")
  set(todo ${t})
  while(todo)
    list(POP_FRONT todo cur)
    set(libs "")
    if(cur STREQUAL t)
      get_target_property(libs ${cur} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${cur} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs iface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib AND TARGET ${lib} AND NOT lib IN_LIST seen)
        list(APPEND seen ${lib})
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# quorvane_window_test_precompiled_headers(): every test program (made by
# quorvane_add_test) that links windowtestsupport, directly or through
# another test helper, but not the sequence properties' library, uses the
# window tests' precompiled header in place of the one all test programs
# share. Called once every test program is made and linked.
function(quorvane_window_test_precompiled_headers)
  if(NOT TARGET windowtestprogramheaders)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY QUORVANE_TEST_PROGRAMS)
  foreach(t IN LISTS programs)
    _quorvane_linked_targets(${t} linked)
    # The sequence properties (rowsequence) keep the shared header: they
    # spend most of their compile instantiating and generating code, and the
    # larger header's loading cost them more than its parsing saved.
    if(windowtestsupport IN_LIST linked AND NOT rowsequence IN_LIST linked)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM windowtestprogramheaders)
      add_dependencies(${t} windowtestprogramheaders)
    endif()
  endforeach()
endfunction()

# A program whose moc output all goes into its own source files (each
# includes its "<name>.moc") leaves AUTOMOC's mocs_compilation.cpp empty: it
# is kept out of the compile. AUTOMOC reads the headers listed among the
# sources and those beside a source of the same name; a program with either
# keeps the file.
function(quorvane_skip_empty_mocs t)
  get_target_property(sources ${t} SOURCES)
  get_target_property(src_dir ${t} SOURCE_DIR)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.(h|hh|hpp|hxx)$")
      return()
    endif()
    get_filename_component(abs "${s}" ABSOLUTE BASE_DIR "${src_dir}")
    get_filename_component(dir "${abs}" DIRECTORY)
    get_filename_component(base "${abs}" NAME_WE)
    foreach(ext h hh hpp hxx)
      if(EXISTS "${dir}/${base}.${ext}")
        return()
      endif()
    endforeach()
  endforeach()
  _quorvane_autogen_dir(${t} autogen)
  set_source_files_properties("${autogen}/mocs_compilation.cpp" TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
