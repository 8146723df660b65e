# Logic without widgets (appcore).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/api_endpoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_session.cpp
)
# Screens of the application core (appui): App root, theme, login, settings.
list(APPEND APPUI_SOURCES
)
