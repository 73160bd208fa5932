# Checks the include direction of the client's sources:
#   platform/   includes only platform/; its core (format, os, dataset,
#               dsclient) no widgets at all
#   server/     includes server/ and the platform core; no widgets
#   frame/      includes frame/, server/ and platform/
#   subsystems  include their own folder, frame/, server/, platform/ and
#               another subsystem only where kAllowed says so
#   app/        includes anything
# and that velkora-call links no Qt Widgets.
#
#   cmake -DSRC=<src folder> -DWIDGETS_INCLUDE=<QtWidgets header folder>
#         [-DCALL_BINARY=<velkora-call>] -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

set(kSubsystems login catalogue basket history sales content requests)
# "from>to": a subsystem that may include another.
set(kAllowed
  "sales>history"      # the customer window shows a customer's open balances
  # The local helpers of login/machineinfo: machine identity, folders, browser lookup.
  "sales>login" "content>login" "requests>login"
)
set(kPlatformCore format os dataset http release dsclient picture sheet)

set(problems "")

function(widgets_header name out)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^Q" AND EXISTS "${WIDGETS_INCLUDE}/${name}")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
foreach(file ${sources})
  string(REGEX MATCH "^[^/]+" top "${file}")
  set(layer "${top}")
  if(top STREQUAL "platform")
    string(REGEX MATCH "^platform/([^/]+)" _ "${file}")
    set(part "${CMAKE_MATCH_1}")
  endif()
  file(STRINGS "${SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target "${inc}")
      if(NOT inc MATCHES "/")
        continue() # a file beside it
      endif()
      set(bad FALSE)
      if(layer STREQUAL "platform")
        if(NOT target STREQUAL "platform")
          set(bad TRUE)
        elseif(part IN_LIST kPlatformCore AND inc MATCHES "^platform/(widgets|grid)/")
          set(bad TRUE)
        endif()
      elseif(layer STREQUAL "server")
        if(NOT target MATCHES "^(server|platform)$" OR inc MATCHES "^platform/(widgets|grid)/")
          set(bad TRUE)
        endif()
      elseif(layer STREQUAL "frame")
        if(NOT target MATCHES "^(frame|server|platform)$")
          set(bad TRUE)
        endif()
      elseif(layer IN_LIST kSubsystems)
        if(NOT target MATCHES "^(frame|server|platform)$" AND NOT target STREQUAL layer
           AND NOT "${layer}>${target}" IN_LIST kAllowed)
          set(bad TRUE)
        endif()
      endif()
      if(bad)
        list(APPEND problems "${file} includes \"${inc}\"")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      if(layer STREQUAL "server" OR (layer STREQUAL "platform" AND part IN_LIST kPlatformCore))
        widgets_header("${inc}" is_widgets)
        if(is_widgets)
          list(APPEND problems "${file} includes the widget header <${inc}>")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(CALL_BINARY)
  execute_process(COMMAND ldd "${CALL_BINARY}" OUTPUT_VARIABLE linked RESULT_VARIABLE ldd_result)
  if(NOT ldd_result EQUAL 0)
    list(APPEND problems "ldd could not read ${CALL_BINARY}")
  elseif(linked MATCHES "Qt6Widgets")
    list(APPEND problems "velkora-call links Qt Widgets")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layering holds for ${count} files")
