# The layer check accepts a tree that keeps the order and refuses each kind of include against
# it. Run as: cmake -DSOURCE_DIR=<tree> -DWORK=<folder> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(base ${WORK}/layers-tree)
# A small tree that keeps the order: every layer includes the one below it.
set(good
  "platform/com/A.h|"
  "platform/os/B.h|platform/com/A.h"
  "platform/runtime/C.h|platform/os/B.h"
  "core/D.h|platform/runtime/C.h"
  "datamodel/E.h|core/D.h"
  "dtm/F.h|datamodel/E.h"
  "pages/common/G.h|dtm/F.h"
  "pages/online/H.h|pages/common/G.h"
  "server/I.cpp|pages/online/H.h"
  "host/J.h|platform/runtime/C.h"
  "host/cli/K.cpp|host/J.h"
  "tests/L.cpp|host/J.h")

function(write_tree extra)
  file(REMOVE_RECURSE ${base})
  foreach(entry ${good} ${extra})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(LENGTH parts n)
    set(text "#pragma once\n")
    if(n GREATER 1)
      list(GET parts 1 inc)
      if(inc MATCHES "^<")
        string(APPEND text "#include ${inc}\n")
      elseif(inc)
        string(APPEND text "#include \"${inc}\"\n")
      endif()
    endif()
    file(APPEND ${base}/${file} "${text}")
  endforeach()
endfunction()

function(check expect_ok label extra)
  write_tree("${extra}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${base} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(SEND_ERROR "${label}: refused a tree that keeps the order:\n${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(SEND_ERROR "${label}: accepted an include against the order")
  endif()
endfunction()

check(TRUE "ordered tree" "")
check(FALSE "platform includes a page" "platform/com/X.cpp|pages/online/H.h")
check(FALSE "com includes os" "platform/com/X.cpp|platform/os/B.h")
check(FALSE "host includes a page" "host/X.cpp|pages/common/G.h")
check(FALSE "host includes the DTM's core" "host/X.cpp|core/D.h")
check(FALSE "DTM includes the host" "dtm/X.cpp|host/J.h")
check(FALSE "core includes the data model" "core/X.cpp|datamodel/E.h")
check(FALSE "page folders side by side" "pages/config/X.cpp|pages/online/H.h")
check(FALSE "the product includes test support" "dtm/X.cpp|tests/L.cpp")
check(FALSE "a folder in no layer" "misc/X.cpp|")
check(FALSE "an include circle" "core/Y.h|core/Z.h;core/Z.h|core/Y.h")
# Includes are ranked by the file they name, however the name is written.
check(TRUE "relative and angled names that keep the order"
      "dtm/X.cpp|../datamodel/E.h;pages/common/X.cpp|<dtm/F.h>;host/cli/X.cpp|../J.h;core/X.cpp|D.h")
check(FALSE "a page reached by a relative name" "platform/com/X.cpp|../../pages/online/H.h")
check(FALSE "a page reached by an angled name" "platform/com/X.cpp|<pages/online/H.h>")
check(FALSE "the host reached by a relative name" "dtm/X.cpp|../host/J.h")
check(FALSE "a name with a detour through a lower folder" "core/X.cpp|../platform/../datamodel/E.h")
check(FALSE "a circle of names beside their files" "core/Y.h|Z.h;core/Z.h|Y.h")
file(REMOVE_RECURSE ${base})
