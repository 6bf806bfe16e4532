# Makes a window's table for the window builder (a C++ header) from the window's description
# in JSON, at build time, as Qt's own .ui files are made into code:
#   cmake -DIN=x.window.json -DOUT=x.window.h -DNAME=x -P windowtable.cmake
# The header holds jurnal::windows::NAME::kWindow (caption, font, designed size, resizable) and
# jurnal::windows::NAME::kControls (kind, layout label, text, rectangle in dialog units, anchors,
# font, status-bar and tool tips), in the order of the description, and the two together as
# jurnal::windows::NAME::kTable.
#
# The description: {"caption", "font"?, "size": [w, h], "resizable"?, "controls": [...]}; each
# control {"kind", "name", "text"?, "rect": [x, y, w, h], "anchors"? ("MoveX|MoveY|StretchX|
# StretchY"), "font"? ({"family"?, "points"?, "bold"?, "italic"?}), "statusTip"?, "toolTip"?,
# "note"? (for the reader only)}. A text left out is empty; a tip left out is none. A fault in
# the description stops the build with the file and the place.
cmake_minimum_required(VERSION 3.25)

file(READ "${IN}" json)
string(JSON type ERROR_VARIABLE error TYPE "${json}")
if(error)
  message(FATAL_ERROR "${IN}: not JSON: ${error}")
elseif(NOT type STREQUAL "OBJECT")
  message(FATAL_ERROR "${IN}: not a JSON object")
endif()

function(fail what)
  message(FATAL_ERROR "${IN}: ${what}")
endfunction()

# A fault at a path of the description (the path's members and indexes follow the text).
function(fail_at what)
  if(NOT ARGN)
    fail("${what}")
  endif()
  string(REPLACE ";" " " where "${ARGN}")
  fail("${where}: ${what}")
endfunction()

# The value at the path and whether the description has it there; a value of another JSON type
# than `type` (STRING, NUMBER, BOOLEAN, ARRAY, OBJECT) stops the build.
function(member out found type)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  set(${found} FALSE PARENT_SCOPE)
  set(${out} "" PARENT_SCOPE)
  if(error)
    return()
  endif()
  string(JSON actual TYPE "${json}" ${ARGN})
  if(NOT actual STREQUAL type)
    fail_at("is ${actual}, not ${type}" ${ARGN})
  endif()
  set(${found} TRUE PARENT_SCOPE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A C++ string literal of the text at the path; where the path has none, nullptr when `absent`
# is "nullptr", else "".
function(literal out absent)
  member(value found STRING ${ARGN})
  if(NOT found AND absent STREQUAL "nullptr")
    set(${out} "nullptr" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The whole number at the path, `default` where the path has none (an empty default: it must be
# there).
function(whole out default)
  member(value found NUMBER ${ARGN})
  if(NOT found AND NOT default STREQUAL "")
    set(value ${default})
  elseif(NOT value MATCHES "^-?[0-9]+$")
    fail_at("is not a whole number" ${ARGN})
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# true or false at the path, `default` (ON or OFF) where the path has none.
function(flag out default)
  member(value found BOOLEAN ${ARGN})
  if(NOT found)
    set(value ${default})
  endif()
  if(value)
    set(${out} "true" PARENT_SCOPE)
  else()
    set(${out} "false" PARENT_SCOPE)
  endif()
endfunction()

# Every member must be one the builder knows: a misspelt tip or anchor would be left out silently.
function(known_members allowed)
  string(JSON count ERROR_VARIABLE error LENGTH "${json}" ${ARGN})
  if(error OR count EQUAL 0)
    return()
  endif()
  math(EXPR last "${count} - 1")
  foreach(k RANGE ${last})
    string(JSON name MEMBER "${json}" ${ARGN} ${k})
    if(NOT name IN_LIST allowed)
      fail_at("no member ${name} in a window description" ${ARGN})
    endif()
  endforeach()
endfunction()

function(font out)
  member(ignored found OBJECT ${ARGN})
  known_members("family;points;bold;italic" ${ARGN})
  literal(family nullptr ${ARGN} family)
  whole(points 8 ${ARGN} points)
  flag(bold OFF ${ARGN} bold)
  flag(italic OFF ${ARGN} italic)
  set(${out} "{${family}, ${points}, ${bold}, ${italic}}" PARENT_SCOPE)
endfunction()

function(rect out)
  member(ignored found ARRAY ${ARGN})
  string(JSON count ERROR_VARIABLE error LENGTH "${json}" ${ARGN})
  if(error OR NOT count EQUAL 4)
    fail_at("is not four numbers" ${ARGN})
  endif()
  set(numbers "")
  foreach(k RANGE 3)
    whole(n "" ${ARGN} ${k})
    list(APPEND numbers "${n}")
  endforeach()
  list(JOIN numbers ", " numbers)
  set(${out} "{${numbers}}" PARENT_SCOPE)
endfunction()

set(kinds Button CheckBox Prompt Field Entry Line Tabs Panel Progress Combo EditCombo List)
set(anchorNames MoveX MoveY StretchX StretchY)

known_members("about;caption;font;size;resizable;controls")
literal(caption empty caption)
font(windowFont font)
whole(width "" size 0)
whole(height "" size 1)
flag(resizable ON resizable)

set(rows "")
string(JSON count ERROR_VARIABLE error LENGTH "${json}" controls)
if(error OR count EQUAL 0)
  fail("no controls")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  known_members("kind;name;text;rect;anchors;font;statusTip;toolTip;note" controls ${i})
  member(kind found STRING controls ${i} kind)
  if(NOT kind IN_LIST kinds)
    fail("controls ${i}: no control kind ${kind}")
  endif()
  literal(name nullptr controls ${i} name)
  if(name STREQUAL "nullptr")
    fail("controls ${i}: no name")
  endif()
  literal(text empty controls ${i} text)
  rect(dlu controls ${i} rect)
  member(anchorText found STRING controls ${i} anchors)
  set(anchors "")
  if(NOT anchorText STREQUAL "")
    string(REPLACE "|" ";" anchorList "${anchorText}")
    foreach(anchor IN LISTS anchorList)
      if(NOT anchor IN_LIST anchorNames)
        fail("controls ${i}: no anchor ${anchor}")
      endif()
      list(APPEND anchors "Resizer::${anchor}")
    endforeach()
    list(JOIN anchors " | " anchors)
  else()
    set(anchors "Resizer::Fixed")
  endif()
  font(controlFont controls ${i} font)
  literal(statusTip nullptr controls ${i} statusTip)
  literal(toolTip nullptr controls ${i} toolTip)
  string(APPEND rows "    {ControlKind::${kind}, ${name}, ${text}, ${dlu}, ${anchors}, ${controlFont},\n"
         "     ${statusTip}, ${toolTip}},\n")
endforeach()

get_filename_component(source "${IN}" NAME)
set(header "// Made from ${source} at build time; change that file, not this one.
#pragma once

#include \"platform/resizer.h\"
#include \"platform/windowlayout.h\"

namespace jurnal::windows::${NAME} {

inline const WindowDesc kWindow = {${caption}, ${windowFont}, {${width}, ${height}}, ${resizable}};
inline const ControlDesc kControls[] = {
${rows}};
inline const WindowTable kTable = {kWindow, kControls};

}  // namespace jurnal::windows::${NAME}
")

file(WRITE "${OUT}" "${header}")
