# User verification of the platform (appcore, Qt DBus on Linux).
if(WIN32)
  list(APPEND APPCORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/user_verifier_fprintd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_verifier_windows.cpp)
else()
  list(APPEND APPCORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_verifier_fprintd.cpp)
endif()
