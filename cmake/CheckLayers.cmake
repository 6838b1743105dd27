# Fails when an include points against the layer order of the folders, or when files include
# each other in a circle. Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Each folder is one layer. A file includes files of its own folder and of lower layers only;
# folders of one rank stand side by side and include nothing of each other. The host stands
# beside the DTM on the platform alone, and nothing but the tests, the benches and the fuzz
# targets includes the host. A source folder that is in no layer fails too: every file has a room.
cmake_minimum_required(VERSION 3.25)

set(QDV_LAYERS
  "platform/com"
  "platform/os|platform/xml"
  "platform/fdt|platform/ui"
  "platform/runtime"
  "platform/controls|platform/archive|platform/scale"
  "core"
  "datamodel"
  "dictionary"
  "dtm"
  "pages/common"
  "pages/offline|pages/config|pages/online|pages/measure|pages/diagnosis|pages/tools"
  "server")
# The rank of the highest platform layer: the host may use what lies at or below it.
set(QDV_PLATFORM_TOP 4)
# Folders whose files are checked as includers only (they may use every layer; cmake/ holds the
# empty source of a library without sources).
set(QDV_FREE_ROOTS tests bench fuzz cmake)

# Layer of a folder: its rank, "host", or "" when it is in no layer.
function(layer_of dir out)
  if(dir MATCHES "^host(/|$)")
    set(${out} host PARENT_SCOPE)
    return()
  endif()
  set(rank 0)
  foreach(layer ${QDV_LAYERS})
    string(REPLACE "|" ";" members "${layer}")
    if(dir IN_LIST members)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Whether a file of folder `from` (layer lf) may include a file of folder `to` (layer lt).
function(allowed from lf to lt out)
  set(ok FALSE)
  if(from STREQUAL to)
    set(ok TRUE)
  elseif(lf STREQUAL "free")
    set(ok TRUE)
  elseif(lt STREQUAL "host")
    if(lf STREQUAL "host")
      set(ok TRUE)
    endif()
  elseif(lf STREQUAL "host")
    if(lt LESS_EQUAL QDV_PLATFORM_TOP)
      set(ok TRUE)
    endif()
  elseif(lt LESS lf)
    set(ok TRUE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# The file of the tree that an include line names, as the compiler finds it: a "quoted" name
# beside the including file first, then under the tree's root (the include root of every
# target); an <angled> one under the root only. Relative steps ("../") are resolved before
# anything is ranked. "" when the tree holds no such file (a system or generated header).
function(resolve_include fdir line out)
  set(${out} "" PARENT_SCOPE)
  if(line MATCHES "include[ \t]*\"([^\"]+)\"")
    set(candidates "${SOURCE_DIR}/${fdir}/${CMAKE_MATCH_1}" "${SOURCE_DIR}/${CMAKE_MATCH_1}")
  elseif(line MATCHES "include[ \t]*<([^>]+)>")
    set(candidates "${SOURCE_DIR}/${CMAKE_MATCH_1}")
  else()
    return()
  endif()
  foreach(path ${candidates})
    cmake_path(NORMAL_PATH path)
    if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
      cmake_path(IS_PREFIX SOURCE_DIR "${path}" NORMALIZE inside)
      if(inside)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${path}")
        set(${out} "${rel}" PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(FILTER files EXCLUDE REGEX "^(build|\\.git)/")

set(failures "")
set(nodes "")
foreach(f ${files})
  get_filename_component(fdir ${f} DIRECTORY)
  string(REGEX MATCH "^[^/]*" root "${f}")
  if(root IN_LIST QDV_FREE_ROOTS)
    set(lf free)
  else()
    layer_of("${fdir}" lf)
    if(lf STREQUAL "")
      string(APPEND failures "  ${f} lies in no layer\n")
      continue()
    endif()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(deps "")
  foreach(line ${lines})
    resolve_include("${fdir}" "${line}" inc)
    if(inc STREQUAL "")
      continue()
    endif()
    get_filename_component(idir ${inc} DIRECTORY)
    string(REGEX MATCH "^[^/]*" iroot "${inc}")
    if(iroot IN_LIST QDV_FREE_ROOTS)
      # Test support, bench and fuzz helpers serve only their own kind.
      if(NOT lf STREQUAL "free")
        string(APPEND failures "  ${f} includes ${inc}, which only tests, benches and fuzz targets may use\n")
      endif()
    else()
      layer_of("${idir}" lt)
      allowed("${fdir}" "${lf}" "${idir}" "${lt}" ok)
      if(NOT ok)
        string(APPEND failures "  ${f} (${fdir}) includes ${inc} (${idir})\n")
      endif()
    endif()
    if(NOT inc STREQUAL f)
      list(APPEND deps ${inc})
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER "${f}" id)
  set(deps_${id} ${deps})
  list(APPEND nodes ${f})
endforeach()

# Peel off files that include nothing left; whatever remains lies on a circle.
set(changed TRUE)
while(changed)
  set(changed FALSE)
  set(kept "")
  foreach(f ${nodes})
    string(MAKE_C_IDENTIFIER "${f}" id)
    set(open FALSE)
    foreach(d ${deps_${id}})
      if(d IN_LIST nodes)
        set(open TRUE)
        break()
      endif()
    endforeach()
    if(open)
      list(APPEND kept ${f})
    else()
      set(changed TRUE)
    endif()
  endforeach()
  set(nodes ${kept})
endwhile()
if(nodes)
  string(REPLACE ";" ", " circle "${nodes}")
  string(APPEND failures "  files on an include circle: ${circle}\n")
endif()

if(failures)
  message(FATAL_ERROR "Layer order broken (each folder includes only lower layers):\n${failures}")
endif()
list(LENGTH files count)
message(STATUS "${count} files keep the layer order")
