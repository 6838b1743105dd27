# Fails when the installed language dictionary differs from what its generator writes from the
# tables. Run as: cmake -DSOURCE_DIR=<tree> -DPYTHON=<python3> -DWORK=<folder> -P CheckDictionary.cmake
cmake_minimum_required(VERSION 3.25)
set(generated ${WORK}/DTMDictionary.generated.xml)
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/dictionary/gen_dictionary.py ${generated}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the dictionary generator failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${generated}
                        ${SOURCE_DIR}/resources/XMLData/DTMDictionary.xml RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "resources/XMLData/DTMDictionary.xml is not what scripts/dictionary/gen_dictionary.py "
                      "writes: run the generator and commit its output")
endif()
