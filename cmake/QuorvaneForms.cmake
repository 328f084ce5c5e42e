# Headers generated from a designer form (.ui) while the build tree is
# configured: a page's focus chain and the titles of its tab bars (see
# pages/README.md). Included from the top-level CMakeLists.txt.

# quorvane_form_tab_stops(<form.ui> <header> <array>)
# Writes <header> with the array <array> of the object names in the form's
# <tabstops>, in their order: the focus chain the form gives. <array> is a
# macro naming the form's own array, so that the files of a library can be
# compiled together.
function(quorvane_form_tab_stops form header array)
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
  string(MAKE_C_IDENTIFIER "${array}_${_base}" _unique)
  # The files of a library may be compiled together in one batch, each
  # including the header of its own form: the array has a name of its own per
  # form, and <array> names the one of the header included last.
  file(CONFIGURE OUTPUT "${header}"
    CONTENT "// Generated from ${_name}: the form's focus chain.\n#pragma once\n\nstatic const char* const ${_unique}[] = {\n${_lines}};\n#undef ${array}\n#define ${array} ${_unique}\n"
    @ONLY)
endfunction()

# quorvane_form_tab_bars(<form.ui> <header> <array>)
# Writes <header> with the array <array> of the form's tab widgets: for each,
# how many tab widgets it sits in and the source texts of its tabs' titles
# (translated in the form's class context), so that a page can tell the width
# its tab bars need before its widgets are built.
function(quorvane_form_tab_bars form header array)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${form}")
  file(READ "${form}" _form_text)
  string(REGEX MATCH "<class>[A-Za-z0-9_]+</class>" _class "${_form_text}")
  string(REGEX REPLACE "</?class>" "" _class "${_class}")
  string(REGEX MATCHALL
    "<widget [^>]*>|</widget>|<attribute name=\"title\">[ \t\r\n]*<string[^>]*>[^<]*</string>"
    _tokens "${_form_text}")
  # The open widgets, innermost last: 1 for a tab widget, 0 for any other.
  set(_open "")
  set(_bars "")
  set(_count 0)
  foreach(_token IN LISTS _tokens)
    if(_token MATCHES "^<widget ")
      if(_token MATCHES "/>$")
        continue()
      endif()
      if(_token MATCHES "class=\"QTabWidget\"")
        set(_depth 0)
        foreach(_o IN LISTS _open)
          math(EXPR _depth "${_depth} + ${_o}")
        endforeach()
        math(EXPR _count "${_count} + 1")
        set(_bar_${_count}_depth ${_depth})
        set(_bar_${_count}_titles "")
        list(APPEND _open 1)
        list(APPEND _bars ${_count})
      else()
        list(APPEND _open 0)
      endif()
    elseif(_token STREQUAL "</widget>")
      list(LENGTH _open _n)
      if(_n GREATER 0)
        list(GET _open -1 _last)
        list(REMOVE_AT _open -1)
        if(_last EQUAL 1)
          list(REMOVE_AT _bars -1)
        endif()
      endif()
    else()
      # A tab's title: it belongs to the tab widget that holds the tab (the
      # innermost open tab widget, the tab page itself being open too).
      string(REGEX REPLACE "^.*<string[^>]*>([^<]*)</string>$" "\\1" _title "${_token}")
      list(LENGTH _bars _n)
      if(_n GREATER 0)
        list(GET _bars -1 _bar)
        string(REPLACE "&amp;" "&" _title "${_title}")
        string(REPLACE "&lt;" "<" _title "${_title}")
        string(REPLACE "&gt;" ">" _title "${_title}")
        string(REPLACE "\\" "\\\\" _title "${_title}")
        string(REPLACE "\"" "\\\"" _title "${_title}")
        string(APPEND _bar_${_bar}_titles "\"${_title}\", ")
      endif()
    endif()
  endforeach()
  set(_lines "")
  if(_count GREATER 0)
    foreach(_i RANGE 1 ${_count})
      string(APPEND _lines "    {${_bar_${_i}_depth}, {${_bar_${_i}_titles}nullptr}},\n")
    endforeach()
  else()
    set(_lines "    {-1, {nullptr}},\n")
  endif()
  get_filename_component(_name "${form}" NAME)
  file(CONFIGURE OUTPUT "${header}"
    CONTENT "// Generated from ${_name}: the titles of the form's tab bars.\n#pragma once\n\n#include \"Page.h\"\n\nstatic const char ${array}Context[] = \"${_class}\";\nstatic const veltrano::gui::FormTabBar ${array}[] = {\n${_lines}};\n"
    @ONLY)
endfunction()
