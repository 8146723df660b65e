# Shared widgets (appui).
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_bar.cpp
)
