# Adding, deleting and provisioning users: their work (no wx headers) and their windows.
target_sources(designer_admin PRIVATE
  src/add_user.cpp
  src/delete_users.cpp
  src/user_provisioning.cpp
  src/user_lookup.cpp
  src/setup_check.cpp
  src/wx/add_user_dialog.cpp
  src/wx/delete_users_dialog.cpp
  src/wx/user_provisioning_dialog.cpp
  src/wx/compiled_apps_dialog.cpp)

vpx_test(designer_admin_users_tests LABEL unit
  SOURCES tests/users_rules_test.cpp
  LIBS designer_admin platform_registry_testing)

vpx_test(designer_admin_users_db_tests LABEL db
  SOURCES
    ${PROJECT_SOURCE_DIR}/designer/document/tests/config_db_fixture.cpp
    tests/users_db_fixture.cpp
    tests/add_user_db_test.cpp
    tests/delete_users_db_test.cpp
    tests/user_provisioning_db_test.cpp
    tests/user_changed_db_test.cpp
  LIBS designer_admin designer_document_testing platform_odbc_testing)
target_include_directories(designer_admin_users_db_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/platform/odbc/tests/db ${PROJECT_SOURCE_DIR}/designer/document/tests)

# The real designer adding a user from its User menu.
vpx_test(designer_admin_users_gui_tests LABEL gui TIMEOUT 240
  SOURCES tests/users_gui_test.cpp
  LIBS designer_document platform_odbc platform_registry platform_ui_gui_testing)
target_include_directories(designer_admin_users_gui_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/designer/app/tests)
add_dependencies(designer_admin_users_gui_tests statewright)
target_compile_definitions(designer_admin_users_gui_tests PRIVATE
  STATEWRIGHT_PROGRAM="$<TARGET_FILE:statewright>")
