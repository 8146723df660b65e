# Entity profile text table (no widgets).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/entity_profile_texts.cpp)
