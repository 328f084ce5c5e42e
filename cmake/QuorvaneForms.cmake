# Headers generated from a designer form (.ui) while the build tree is
# configured: a form's focus chain (see pages/README.md). Included from the
# top-level CMakeLists.txt.

# quorvane_form_tab_stops(<form.ui> <header>)
# Writes <header> with the object names in the form's <tabstops>, in their
# order: the focus chain the form gives, as the array kFormTabStops_<form>
# (<form> the file's base name). Each form's array has a name of its own,
# which the code uses, so that the files of a library compiled together in
# one batch cannot take one form's chain for another's.
function(quorvane_form_tab_stops form header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${form}")
  file(READ "${form}" _form_text)
  string(REGEX MATCHALL "<tabstop>[A-Za-z0-9_]+</tabstop>" _stops "${_form_text}")
  set(_lines "")
  foreach(_stop IN LISTS _stops)
    string(REGEX REPLACE "</?tabstop>" "" _stop "${_stop}")
    string(APPEND _lines "    \"${_stop}\",\n")
  endforeach()
  get_filename_component(_name "${form}" NAME)
  get_filename_component(_base "${form}" NAME_WE)
  string(MAKE_C_IDENTIFIER "kFormTabStops_${_base}" _array)
  file(CONFIGURE OUTPUT "${header}"
    CONTENT "// Generated from ${_name}: the form's focus chain.\n#pragma once\n\nstatic const char* const ${_array}[] = {\n${_lines}};\n"
    @ONLY)
endfunction()
