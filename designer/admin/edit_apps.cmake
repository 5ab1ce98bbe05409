# Editing applications: the details dialog's checks and updates (no wx headers) and the windows.
target_sources(designer_admin PRIVATE
  src/app_details.cpp
  src/app_edit.cpp
  src/edit_apps.cpp
  src/wx/app_details_dlg.cpp
  src/wx/edit_apps_dlg.cpp)

vpx_test(designer_admin_edit_apps_db_tests LABEL db
  SOURCES
    ${PROJECT_SOURCE_DIR}/designer/document/tests/config_db_fixture.cpp
    tests/users_db_fixture.cpp
    tests/app_details_db_test.cpp
    tests/app_file_db_test.cpp
  LIBS designer_admin designer_document_testing platform_odbc_testing)
target_include_directories(designer_admin_edit_apps_db_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/platform/odbc/tests/db ${PROJECT_SOURCE_DIR}/designer/document/tests)

# The real designer editing an application from its Application > Edit menu.
vpx_test(designer_admin_edit_apps_gui_tests LABEL gui TIMEOUT 240
  SOURCES tests/edit_apps_gui_test.cpp
  LIBS designer_document platform_odbc platform_registry platform_ui_gui_testing)
target_include_directories(designer_admin_edit_apps_gui_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/designer/app/tests)
add_dependencies(designer_admin_edit_apps_gui_tests statewright)
target_compile_definitions(designer_admin_edit_apps_gui_tests PRIVATE
  STATEWRIGHT_PROGRAM="$<TARGET_FILE:statewright>")
