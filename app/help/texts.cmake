# Help text tables (no widgets).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/help_texts.cpp)
