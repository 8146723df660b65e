# Finance text tables (no widgets).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/finance_texts.cpp)
