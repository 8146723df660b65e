list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_info.cpp
)
# The desktop opener needs Qt Gui.
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/url_opener.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/package_info.cpp PROPERTIES
  COMPILE_DEFINITIONS "FRETORA_VERSION_TEXT=\"1.0.21+22\"")
