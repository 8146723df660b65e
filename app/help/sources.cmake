# Help tour page (appui).
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_page.cpp
)
