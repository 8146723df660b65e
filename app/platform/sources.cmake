list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preferences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_opener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_info.cpp
)
