# Folder-level helpers: every folder is one library target whose sources are the
# .cpp files it holds, so adding a file needs no edit here.

# Every target builds free of these; QDV_WERROR (on in every preset) turns them into errors.
option(QDV_WERROR "Treat compiler warnings as errors" OFF)
set(QDV_WARNINGS -Wall -Wextra -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor -Wno-unused-parameter)
# GCC 12 and later, at -O3, report the copies inside std::string's joins as overlapping (a known
# false positive, reported in the library's own header for any join). Off for that compiler on every
# target rather than kept a warning, which would bury real ones in each Release build; older GCC
# keeps the check, and clang knows no such flag.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  list(APPEND QDV_WARNINGS -Wno-restrict)
endif()
if(QDV_WERROR)
  list(APPEND QDV_WARNINGS -Werror)
endif()

function(_qdv_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# A platform folder: its objects, which go into the one shared platform library (qdv_platform,
# platform/CMakeLists.txt), so that the frame and the DTM share one copy of the platform and the
# loader maps one library for all of it. The folder's name stays a target for those that link it.
# DEPS beyond the platform (pugixml ...) are the objects' own.
function(qdv_platform_library name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qdv_sources(srcs ${dir})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE qdv_platform)
  if(srcs)
    add_library(${name}_objects OBJECT ${srcs})
    target_include_directories(${name}_objects PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name}_objects PRIVATE ${QDV_WARNINGS} ${QDV_PLATFORM_FLAGS})
    # Platform targets are left out: they stand for the library these objects make.
    foreach(dep ${A_DEPS})
      if(NOT dep MATCHES "^qdv_")
        target_link_libraries(${name}_objects PUBLIC ${dep})
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY QDV_PLATFORM_OBJECTS ${name}_objects)
  endif()
endfunction()

# A layer of the DTM itself: a static archive of the folder's .cpp files (or of the SOURCES
# given, less the EXCLUDE ones), linked into libQDV730DTM.so through the layers above it. Its
# symbols stay inside the library: only the server's entry points are exported.
function(qdv_dtm_library name dir)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    _qdv_sources(srcs ${dir})
  endif()
  if(A_EXCLUDE AND srcs)
    list(REMOVE_ITEM srcs ${A_EXCLUDE})
  endif()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QDV_WARNINGS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# One test program per folder of tests/, discovered by CTest.
function(qdv_test name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  _qdv_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${QDV_WARNINGS})
  # Tests that read the source tree find it here, whatever path the compiler recorded.
  target_compile_definitions(${name} PRIVATE QDV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS} qdv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${QDV_OUT} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QDV_LIBRARY_DIR=${QDV_OUT}")
endfunction()
