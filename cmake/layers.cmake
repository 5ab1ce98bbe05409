# The build fails when a library links one above it: the designer's layers, bottom to top, each
# linking only the ones below it (a layer's wx part may link the layer's logic); nothing in
# platform/ or shared/ linking the designer; shared/ (the floor) neither linking nor including
# platform/.
set(VPX_DESIGNER_LAYERS
  designer_links
  designer_hosting
  designer_document
  designer_editor
  designer_compiler
  designer_admin
  designer_app
  designer_app_wx)

function(vpx_direct_links target out)
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(value)
      list(APPEND links ${value})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(vpx_check_layers)
  set(index 0)
  foreach(lib IN LISTS VPX_DESIGNER_LAYERS)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "layer check: the designer library ${lib} is missing")
    endif()
    vpx_direct_links(${lib} links)
    foreach(dep IN LISTS links)
      list(FIND VPX_DESIGNER_LAYERS ${dep} depIndex)
      if(depIndex GREATER index)
        message(FATAL_ERROR "layer check: ${lib} links ${dep}, a layer above it")
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  foreach(folder IN ITEMS platform/registry platform/files platform/odbc platform/ui platform/ole shared)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      vpx_direct_links(${target} links)
      foreach(dep IN LISTS links)
        if(dep MATCHES "^designer_" OR (folder STREQUAL "shared" AND dep MATCHES "^platform_"))
          message(FATAL_ERROR "layer check: ${target} (${folder}) links ${dep}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  file(GLOB_RECURSE sharedFiles ${PROJECT_SOURCE_DIR}/shared/include/*.h)
  foreach(file IN LISTS sharedFiles)
    file(STRINGS ${file} platformIncludes REGEX "#include \"vpx/(ole|odbc|ui|registry|controls)[/.]")
    if(platformIncludes)
      message(FATAL_ERROR "layer check: ${file} includes platform/: ${platformIncludes}")
    endif()
  endforeach()
endfunction()
