# Partner shell and menu (appui).
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/menu_icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/partner_pages.cpp
)
