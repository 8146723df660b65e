# Text tables of the login and settings pages (appcore).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/login_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_settings_texts.cpp
)
