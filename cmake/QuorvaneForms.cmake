# Headers generated from designer forms (.ui), each by a build command of its
# own that reads that form only: editing a form runs neither CMake nor any
# other form's command, and rebuilds only the objects that include its
# headers. Included from the top-level CMakeLists.txt.

set(_QUORVANE_TAB_STOPS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/QuorvaneTabStops.cmake")

# quorvane_compile_forms(<target>)
# Compiles the forms among <target>'s sources with uic into
# <binary dir>/<target>_forms/ui_<form>.h, in place of AUTOUIC. AUTOUIC writes
# all of a target's form headers in the one step that also runs moc, which
# runs whenever any source of the target changed; Ninja then takes every
# object that includes a form header for out of date, so that touching one
# source rebuilt nearly every object of its library when it is not compiled
# in one batch. Call it in the folder that defines the target.
function(quorvane_compile_forms target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms")
  set(headers "")
  foreach(s IN LISTS sources)
    if(NOT s MATCHES "\\.ui$")
      continue()
    endif()
    get_filename_component(form "${s}" ABSOLUTE BASE_DIR "${src_dir}")
    get_filename_component(base "${form}" NAME_WE)
    set(header "${dir}/ui_${base}.h")
    # A build folder made while AUTOUIC wrote the headers still holds its
    # copy in the autogen folder, which comes first on the include path:
    # remove it, so that the header of this command is the one included.
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include/ui_${base}.h")
    add_custom_command(OUTPUT "${header}"
      COMMAND Qt5::uic -o "${header}" "${form}"
      DEPENDS "${form}" Qt5::uic
      COMMENT "Compiling the form ${base}.ui"
      VERBATIM)
    list(APPEND headers "${header}")
  endforeach()
  if(headers)
    set_source_files_properties(${headers} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${headers})
    target_include_directories(${target} PRIVATE "${dir}")
  endif()
  set_target_properties(${target} PROPERTIES AUTOUIC OFF)
endfunction()

# quorvane_form_tab_stops(<target> <form.ui>...)
# For each form, the header <form>_tabstops.h in <binary dir>/<target>_forms,
# written when the build runs: the object names in the form's <tabstops>, in
# their order, as the array kFormTabStops_<form> (<form> the file's base
# name). Each form's array has a name of its own, which the code uses, so
# that the files of a library compiled together in one batch cannot take one
# form's chain for another's. Only the forms whose chain a source uses get
# one (quorvane_forms_with_tab_stops).
function(quorvane_form_tab_stops target)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_forms")
  set(headers "")
  foreach(form IN LISTS ARGN)
    get_filename_component(base "${form}" NAME_WE)
    set(header "${dir}/${base}_tabstops.h")
    add_custom_command(OUTPUT "${header}"
      COMMAND "${CMAKE_COMMAND}" "-DFORM=${form}" "-DHEADER=${header}" -P "${_QUORVANE_TAB_STOPS_SCRIPT}"
      DEPENDS "${form}" "${_QUORVANE_TAB_STOPS_SCRIPT}"
      COMMENT "Writing the focus chain of ${base}.ui"
      VERBATIM)
    list(APPEND headers "${header}")
  endforeach()
  if(headers)
    set_source_files_properties(${headers} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${headers})
    target_include_directories(${target} PRIVATE "${dir}")
  endif()
endfunction()

# quorvane_forms_with_tab_stops(<out> <source>...)
# The forms beside the sources whose focus chain a source includes
# ("<form>_tabstops.h"). Read when CMake runs: a source that starts to use a
# chain no other source used needs CMake to run again, as a new file does.
function(quorvane_forms_with_tab_stops out)
  set(forms "")
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "^#include \"[A-Za-z0-9_]+_tabstops\\.h\"")
    get_filename_component(dir "${source}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([A-Za-z0-9_]+)_tabstops\\.h\".*" "\\1" base "${line}")
      list(APPEND forms "${dir}/${base}.ui")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES forms)
  set(${out} ${forms} PARENT_SCOPE)
endfunction()
