# An install into a fresh prefix lays out the DTM's library folder and the frame, and the frame runs
# from there on the library in that folder; every program and library, installed or in the out
# folder, looks for its libraries by a path relative to itself only. Run as:
# cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<tree> -DOUT=<out folder> -DBINDIR=<rel> -DLIBRARY_DIR=<rel>
#       -DWORK=<folder> -P InstallTest.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK}/install-prefix)
set(run ${WORK}/install-run)
file(REMOVE_RECURSE ${prefix} ${run})
file(MAKE_DIRECTORY ${run})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()
file(REAL_PATH ${prefix}/${LIBRARY_DIR} library_dir)
set(frame ${prefix}/${BINDIR}/qdv730-frame)

# The library folder holds the two libraries and every file of resources/, and nothing else.
file(GLOB_RECURSE shipped RELATIVE ${SOURCE_DIR}/resources ${SOURCE_DIR}/resources/Resources/*
     ${SOURCE_DIR}/resources/XMLData/*)
file(GLOB_RECURSE installed RELATIVE ${library_dir} ${library_dir}/*)
set(expected ${shipped} libQDV730DTM.so libqdv_platform.so)
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
  message(SEND_ERROR "library folder holds: ${installed}\nexpected: ${expected}")
endif()
file(GLOB programs RELATIVE ${prefix}/${BINDIR} ${prefix}/${BINDIR}/*)
if(NOT programs STREQUAL "qdv730-frame")
  message(SEND_ERROR "programs installed: ${programs}")
endif()

# Every search path is the folder of the libraries, relative to the file; the out folder's files
# included, so a copy of it runs on its own. An empty entry would be the current folder.
file(RELATIVE_PATH library_dir_from_bin ${prefix}/${BINDIR} ${prefix}/${LIBRARY_DIR})
unset(runpath)
file(READ_ELF ${frame} RUNPATH runpath)
if(NOT "${runpath}" STREQUAL "$ORIGIN/${library_dir_from_bin}")
  message(SEND_ERROR "the installed frame looks for libraries in '${runpath}'")
endif()
file(GLOB installed_files ${library_dir}/*)
file(GLOB outs ${OUT}/*)
foreach(f ${installed_files} ${outs})
  if(IS_DIRECTORY ${f})
    continue()
  endif()
  unset(rpath)
  unset(runpath)
  file(READ_ELF ${f} RPATH rpath RUNPATH runpath CAPTURE_ERROR not_elf)
  if(not_elf)
    continue()
  endif()
  if(NOT "${rpath}" STREQUAL "" OR NOT "${runpath}" STREQUAL "$ORIGIN")
    message(SEND_ERROR "${f} looks for libraries in RPATH '${rpath}' RUNPATH '${runpath}'")
  endif()
endforeach()

# The installed frame, told of no library folder, works on the library beside its platform
# library: the one it registers is the installed one.
set(registry ${WORK}/install-registry.txt)
file(REMOVE ${registry})
foreach(command "new" "info" "get" "page 10")
  separate_arguments(args UNIX_COMMAND "${command}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QDV_LIBRARY_DIR QDV_REGISTRY=${registry}
                          ${frame} ${args}
                  WORKING_DIRECTORY ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    message(SEND_ERROR "qdv730-frame ${command}: exit ${rc}\n${err}")
  endif()
endforeach()
file(STRINGS ${registry} entries REGEX "libQDV730DTM\\.so$")
if(NOT entries)
  message(SEND_ERROR "the frame registered no library")
endif()
foreach(entry ${entries})
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields -1 library)
  if(NOT library STREQUAL "${library_dir}/libQDV730DTM.so")
    message(SEND_ERROR "the frame registered ${library}, not the library in ${library_dir}")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix} ${run})
file(REMOVE ${registry})
