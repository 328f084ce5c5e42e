# What keeps a cold build of the project short. Most of a compile here is
# spent parsing the same Qt, Thrift and standard headers again, and writing
# debug information for them:
# - each library is compiled in batches of its files (a unity build): the
#   headers they share are parsed once a batch. A batch holds up to 64
#   files, which puts every library in one; with 8 a batch the libraries
#   took a third longer. The library's moc output is compiled in its batch
#   too (_quorvane_moc_in_unity);
# - the test programs, the benchmarks and the libraries only the tests link
#   (tests/support) carry line tables only (file and line in every
#   backtrace); QUORVANE_PROGRAM_FULL_DEBUG_INFO=ON gives them full debug
#   information for stepping through a test in a debugger;
# - moc runs without the include paths of the standard library, the system's
#   non-Qt libraries and the generated Thrift code
#   (moc-without-library-paths.in, a wrapper that drops their -I<dir>): none
#   of their headers declares a type to Qt, and they were over half of what
#   moc read for a test file. CMake has no means of its own to give moc
#   fewer include paths than the compiler; the test moc_without_library_paths
#   checks that moc writes the same with and without them, on a few files
#   that make moc read from every kind of folder left out.
#   QUORVANE_MOC_WITHOUT_LIBRARY_PATHS=OFF gives it every path back.
# - the optimised build types track no variable locations through the
#   optimiser's passes (-fno-var-tracking-assignments; a tenth of a
#   library's compile): file, line, types and the values the optimiser
#   keeps stay in the debug information. QUORVANE_PRECISE_VARIABLE_LOCATIONS=ON
#   gives them back for debugging an optimised build; the Debug build type
#   does not optimise and is not concerned;
# - the generated Thrift code carries line tables only and is compiled in
#   batches too (wire/CMakeLists.txt): one batch of them took a third less
#   than its files one by one.
# - the test programs share one precompiled header
#   (tests/support/TestProgramHeaders.h: Qt Test, the widgets most tests
#   build, two Thrift headers, the standard library's containers), and each
#   is given the same Qt modules for it (testprogramflags). Loading its
#   140 MB costs a test file about a second and a half of system time (the
#   kernel maps it in page by page), parsing the same headers cost close to
#   three: a sixth of a test file's compile less, after the header's own
#   compile of some twenty seconds. A second header with the window, the
#   application context and the stand-in's client as well (200 MB) saved
#   the window tests hardly more than it cost them in loading. On a busy
#   machine the loading costs more: a cold build beside the previous one
#   (two cores each, ccache off) took 17 % less user time but 46 % more
#   system time with this header and the batched Thrift code, 6 % less CPU
#   time in all.
#   QUORVANE_TEST_PRECOMPILED_HEADER=OFF compiles them without it.
#   For the libraries, with full debug information and batches that parse
#   each header once anyway, GCC spent more writing debug information for
#   everything in a precompiled header than the header saved.
# - The test code (the programs and their support libraries under tests/) is
#   optimised at -Og in the optimised build types. Against -O2 that is a
#   tenth of a test file's compile less, against -O1 another 6 % (ten test
#   files compiled side by side: from 24 % less to 7 % more a file), and the
#   test files are over half of the build. The record generators
#   (tests/support) gain most: they are thousands of small template
#   functions, one layer of RapidCheck's for each record type and lambda
#   (over four minutes at -O1 with full debug information, under two and a
#   half at -Og with line tables). What the
#   tests test, the libraries, is compiled as the build type says.
#   QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL=ON compiles the tests that way too.
#   The benchmarks keep the build type's level: they time their own code.
#
# Included from the top-level CMakeLists.txt; quorvane_speed_up_build() runs
# after every folder is added and walks the targets of the tree.

option(QUORVANE_UNITY_BUILD "Compile each library in batches of its files" ON)
set(QUORVANE_UNITY_BATCH_SIZE 64 CACHE STRING "Files of a library compiled together")
# The libraries compiled in batches. The others' files are written to be
# compiled one by one: the stand-in's areas each open the namespace of their
# own interface file, whose records share names with the others'.
set(QUORVANE_UNITY_LIBRARIES data widgets pickers appcontext pagekit forms wire mainwindow
  pages_server pages_certificates pages_wakeonlan pages_twofactor pages_policies pages_connectionpage
  pages_gateway pages_webaccess pages_usermanagement pages_security pages_webclient
  wire_generated testsupport keystoresupport pageobjectstestsupport)
option(QUORVANE_MOC_IN_UNITY "Compile the moc output of a library in its last batch" ON)
option(QUORVANE_PRECISE_VARIABLE_LOCATIONS "Track variable locations through the optimiser in the optimised build types" OFF)
if(NOT QUORVANE_PRECISE_VARIABLE_LOCATIONS)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
endif()
option(QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL "Optimise the test code as the build type says, not at -Og" OFF)
option(QUORVANE_PROGRAM_FULL_DEBUG_INFO "Full debug information in the test programs and benchmarks" OFF)
option(QUORVANE_TEST_PRECOMPILED_HEADER "Compile the test programs with one precompiled header (tests/support/TestProgramHeaders.h)" ON)
option(QUORVANE_MOC_WITHOUT_LIBRARY_PATHS "Run moc without the include paths of the standard library, the non-Qt libraries and the Thrift code" ON)

# Every target defined in <dir> and the folders below it.
function(_quorvane_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _quorvane_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The moc output of library <t> compiled in the last batch of its files
# rather than as a file of its own (mocs_compilation.cpp, which includes a
# moc_*.cpp per header with a Q_OBJECT, each of them its header): the
# headers are then parsed once. AUTOMOC still writes the file; it is kept
# out of the compile and included by a file of the library's batches.
# A test program whose moc output all goes into its own source files (each
# includes its "<name>.moc") leaves AUTOMOC's mocs_compilation.cpp empty:
# it is kept out of the compile. AUTOMOC reads the headers listed among the
# sources and those beside a source of the same name; a program with either
# keeps the file.
function(_quorvane_skip_empty_mocs t)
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
  get_target_property(bin ${t} BINARY_DIR)
  get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    set(autogen "${bin}/${t}_autogen")
  endif()
  set_source_files_properties("${autogen}/mocs_compilation.cpp" TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

function(_quorvane_moc_in_unity t)
  get_target_property(bin ${t} BINARY_DIR)
  get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    set(autogen "${bin}/${t}_autogen")
  endif()
  set(mocs "${autogen}/mocs_compilation.cpp")
  set(wrapper "${bin}/${t}_mocs_in_batch.cpp")
  file(CONFIGURE OUTPUT "${wrapper}" CONTENT "// Generated: the moc output of ${t}, compiled with its files.\n#include \"${mocs}\"\n")
  set_source_files_properties("${mocs}" TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${t} PRIVATE "${wrapper}")
endfunction()

# ccache caches a compile that loads a precompiled header only when told
# that it need not check the header's macros and time stamps against the
# source (it hashes the precompiled header itself).
function(_quorvane_ccache_with_pch t)
  get_target_property(launcher ${t} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ccache$")
    set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${launcher}")
  endif()
endfunction()

# Writes <file>: moc less the include paths -I<dir> of <dir>... (shell
# patterns), from moc-without-library-paths.in.
function(_quorvane_write_moc_wrapper file)
  list(TRANSFORM ARGN PREPEND "-I")
  list(JOIN ARGN "|" QUORVANE_MOC_DROPPED_INCLUDES)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/moc-without-library-paths.in" "${file}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

function(quorvane_speed_up_build)
  _quorvane_targets_below("${CMAKE_SOURCE_DIR}" targets)
  if(QUORVANE_MOC_WITHOUT_LIBRARY_PATHS)
    get_target_property(QUORVANE_REAL_MOC Qt5::moc IMPORTED_LOCATION)
    # The folders moc is not given: the compiler's own (the standard library
    # and /usr/include, where Thrift, Boost, OpenSSL and log4cplus are) and
    # the generated Thrift code. Qt's folders and the project's stay.
    set(dirs ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} /usr/include /usr/local/include */gen-cpp)
    list(REMOVE_DUPLICATES dirs)
    _quorvane_write_moc_wrapper("${CMAKE_BINARY_DIR}/moc-without-library-paths" ${dirs})
    set(moc "${CMAKE_BINARY_DIR}/moc-without-library-paths")
    # The test programs' and benchmarks' own classes (test cases, fixtures)
    # take no type from Qt's headers that moc must know: their moc runs
    # without Qt's folders too.
    get_target_property(qt_dirs Qt5::Core INTERFACE_INCLUDE_DIRECTORIES)
    list(GET qt_dirs 0 qt_top)
    string(REGEX REPLACE "/+$" "" qt_top "${qt_top}")
    set(program_moc "${CMAKE_BINARY_DIR}/moc-without-library-or-qt-paths")
    _quorvane_write_moc_wrapper("${program_moc}" ${dirs} "${qt_top}" "${qt_top}/*" */mkspecs/*)
    # What the wrappers leave out changes nothing moc writes: checked after
    # a build on a few files that make plain moc read headers from every
    # kind of folder left out (the check fails when none of them does any
    # more): a header of a page library that takes the application context
    # (the standard library, Boost and the other system libraries) and a
    # test program (those, Qt's headers and the generated Thrift code). Each
    # file costs a run of plain moc over all it includes: checking every
    # file of a few targets took a minute of the test suite.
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
    set(kinds "the standard library and the compiler's folders=${compiler_dirs}"
              "the system's other libraries=/usr/include,/usr/local/include"
              "the generated Thrift code=*/gen-cpp"
              "Qt's folders (test programs only)=${qt_top},${qt_top}/*,*/mkspecs/*")
    list(JOIN kinds "|" kinds)
    add_test(NAME moc_without_library_paths
      COMMAND "${CMAKE_COMMAND}" "-DREAL_MOC=${QUORVANE_REAL_MOC}" "-DOUT=${CMAKE_BINARY_DIR}/moc-check"
              "-DCHECKS=${checks}" "-DKINDS=${kinds}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QuorvaneMocCheck.cmake")
  endif()
  if(TARGET testprogramheaders)
    _quorvane_ccache_with_pch(testprogramheaders)
  endif()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc AND QUORVANE_MOC_WITHOUT_LIBRARY_PATHS AND NOT type STREQUAL "INTERFACE_LIBRARY")
      if(type STREQUAL "EXECUTABLE" AND dir MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
        set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE "${program_moc}")
      else()
        set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE "${moc}")
      endif()
    endif()
    if(NOT QUORVANE_TEST_CODE_AT_BUILD_TYPE_LEVEL AND dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)"
       AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${t} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)
    endif()
    if(automoc AND type STREQUAL "EXECUTABLE" AND dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      _quorvane_skip_empty_mocs(${t})
    endif()
    if(TARGET testprogramheaders AND type STREQUAL "EXECUTABLE" AND dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      target_precompile_headers(${t} REUSE_FROM testprogramheaders)
      _quorvane_ccache_with_pch(${t})
    endif()
    if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$" AND QUORVANE_UNITY_BUILD AND t IN_LIST QUORVANE_UNITY_LIBRARIES)
      set_target_properties(${t} PROPERTIES
        UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${QUORVANE_UNITY_BATCH_SIZE})
      if(automoc AND QUORVANE_MOC_IN_UNITY)
        _quorvane_moc_in_unity(${t})
      endif()
    endif()
    if(NOT QUORVANE_PROGRAM_FULL_DEBUG_INFO
       AND ((type STREQUAL "EXECUTABLE" AND dir MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)(/|$)")
            OR (type MATCHES "^(STATIC|OBJECT)_LIBRARY$" AND dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")))
      target_compile_options(${t} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
    endif()
  endforeach()
endfunction()
