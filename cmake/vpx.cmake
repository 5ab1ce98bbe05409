# Shared build helpers for every folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# vpx_test(<name> LABEL <unit|db|gui|java> SOURCES ... LIBS ...)
# One test binary; every test case in it becomes a ctest test carrying the label.
function(vpx_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  set(extra)
  if(T_LABEL STREQUAL "gui")
    # GUI tests share one X display and its keyboard focus: one at a time.
    set(extra RESOURCE_LOCK x_display_focus)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ${extra})
endfunction()

# vpx_use_wx(<target> [components...]): wxWidgets as system headers, so their warnings stay out.
function(vpx_use_wx target)
  set(components ${ARGN})
  if(NOT components)
    set(components core base)
  endif()
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${components})
  target_include_directories(${target} SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PUBLIC ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} PUBLIC ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} PUBLIC ${wxWidgets_LIBRARIES})
endfunction()
