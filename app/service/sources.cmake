list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ordered_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soap_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/partner_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/finance_service.cpp
)
