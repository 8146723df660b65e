# Text tables, status rules and the language list (appcore, no widgets).
list(APPEND APPCORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/text_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/partner_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/languages.cpp
)

# The country label widget (appui).
list(APPEND APPUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/country_label.cpp
)

# Country flags: the famfamfam pictures copied into the build tree at configure time,
# listed in a generated resource file under ":/assets/flags/<code>.png". Both are
# rewritten only when their content changes, so ordinary builds do not recompile them.
set(FRETORA_FLAGS_SOURCE_DIR "/usr/share/flags/countries/16x11" CACHE PATH
    "Folder of the 16x11 country flag pictures (<code>.png)")
set(fretora_flags_dir ${CMAKE_BINARY_DIR}/assets/flags)
file(GLOB fretora_flag_files CONFIGURE_DEPENDS ${FRETORA_FLAGS_SOURCE_DIR}/*.png)
if(NOT fretora_flag_files)
  message(WARNING "No flag pictures in ${FRETORA_FLAGS_SOURCE_DIR}: country labels show codes")
endif()
file(MAKE_DIRECTORY ${fretora_flags_dir})
set(fretora_flags_qrc_text "<RCC>\n  <qresource prefix=\"/assets/flags\">\n")
foreach(flag_file ${fretora_flag_files})
  get_filename_component(flag_name ${flag_file} NAME)
  configure_file(${flag_file} ${fretora_flags_dir}/${flag_name} COPYONLY)
  string(APPEND fretora_flags_qrc_text "    <file>${flag_name}</file>\n")
endforeach()
string(APPEND fretora_flags_qrc_text "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${fretora_flags_dir}/fretora_flags.qrc CONTENT "${fretora_flags_qrc_text}"
     @ONLY)
list(APPEND APPUI_SOURCES ${fretora_flags_dir}/fretora_flags.qrc)
