# Screens of the application core (appui): App root, theme, login, settings.
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/standard_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/theme.cpp
  ${PROJECT_SOURCE_DIR}/assets/fretora.qrc
)
