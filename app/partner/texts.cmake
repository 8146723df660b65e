# Text tables of the partner workspace (no widgets).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/partner_dashboard_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/role_texts.cpp)
