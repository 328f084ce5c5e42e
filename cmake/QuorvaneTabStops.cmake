# cmake -DFORM=<form.ui> -DHEADER=<header> -P QuorvaneTabStops.cmake
# Writes the focus chain of a form (quorvane_form_tab_stops in
# QuorvaneForms.cmake).
file(READ "${FORM}" text)
string(REGEX MATCHALL "<tabstop>[A-Za-z0-9_]+</tabstop>" stops "${text}")
get_filename_component(name "${FORM}" NAME)
if(NOT stops)
  message(FATAL_ERROR "${name} has no <tabstops>, but a source includes its focus chain")
endif()
set(lines "")
foreach(stop IN LISTS stops)
  string(REGEX REPLACE "</?tabstop>" "" stop "${stop}")
  string(APPEND lines "    \"${stop}\",\n")
endforeach()
get_filename_component(base "${FORM}" NAME_WE)
string(MAKE_C_IDENTIFIER "kFormTabStops_${base}" array)
file(WRITE "${HEADER}"
  "// Generated from ${name}: the form's focus chain.\n#pragma once\n\nstatic const char* const ${array}[] = {\n${lines}};\n")
