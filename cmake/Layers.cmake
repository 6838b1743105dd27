# The layers of the DTM's own code, lowest first; each uses only the layers before it:
#   core services (dtm/, the files below), data model (datamodel/), parameter dictionary
#   (dictionary/), DTM object (the rest of dtm/), pages (pages/), server (dtm/Server*.cpp).
# A file of dtm/ is a core service when its name is listed here (header and source alike).
set(QDV_CORE_NAMES
  Conversions DeviceServices DtmSettings DTMState IPrivateNavigation LangTexts PlatformHelpers
  Trace clsChannel clsCtlResize clsWindowsVersion)
set(QDV_SERVER_NAMES Server)

set(QDV_CORE_SOURCES)
foreach(n ${QDV_CORE_NAMES})
  if(EXISTS ${CMAKE_SOURCE_DIR}/dtm/${n}.cpp)
    list(APPEND QDV_CORE_SOURCES ${CMAKE_SOURCE_DIR}/dtm/${n}.cpp)
  endif()
endforeach()
set(QDV_SERVER_SOURCES)
foreach(n ${QDV_SERVER_NAMES})
  list(APPEND QDV_SERVER_SOURCES ${CMAKE_SOURCE_DIR}/dtm/${n}.cpp)
endforeach()
