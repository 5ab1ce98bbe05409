# Shared build helpers for every folder.
find_package(GTest REQUIRED)
include(GoogleTest)

# vpx_test(<name> LABEL <unit|db|gui|java> SOURCES ... LIBS ...)
# One test binary; every test case in it becomes a ctest test carrying the label.
function(vpx_test name)
  # SERIAL: the tests run alone (they stop a server every other test shares).
  cmake_parse_arguments(T "SERIAL" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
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
  if(T_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ${extra})
endfunction()

# wxWidgets is looked up once, with every component a target may ask for; vpx_use_wx then links
# only the libraries of the components the target names.
set(VPX_WX_COMPONENTS aui adv core base net)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${VPX_WX_COMPONENTS})

# vpx_use_wx(<target> [components...]): wxWidgets as system headers, so their warnings stay out.
function(vpx_use_wx target)
  set(components ${ARGN})
  if(NOT components)
    set(components core base)
  endif()
  foreach(component IN LISTS components)
    if(NOT component IN_LIST VPX_WX_COMPONENTS)
      message(FATAL_ERROR "vpx_use_wx: add ${component} to VPX_WX_COMPONENTS")
    endif()
  endforeach()
  # A component's library is named wx_<port>_<component>-<version> (wx_gtk3u_aui-3.2); base is
  # wx_baseu-<version>, which every component needs.
  set(libraries)
  foreach(library IN LISTS wxWidgets_LIBRARIES)
    if(library MATCHES "wx_[a-z0-9]+_([a-z]+)-[0-9.]+" AND NOT CMAKE_MATCH_1 IN_LIST components)
      continue()
    endif()
    list(APPEND libraries ${library})
  endforeach()
  target_include_directories(${target} SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PUBLIC ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} PUBLIC ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} PUBLIC ${libraries})
endfunction()
