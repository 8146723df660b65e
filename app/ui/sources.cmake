# Shared widgets (appui).
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/busy_indicator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/localize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_column.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snackbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/switch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_bar.cpp
)
