# One target per source folder.
#
#   quorvanel_add_module(<name> [WIDGETS] SOURCES <files...> [DEPENDS <targets...>] [PRIVATE <targets...>])
#
# A static library with the program's include root (src/ and the resource ids). DEPENDS are linked
# publicly, PRIVATE privately. Only a module declared WIDGETS may use Qt Widgets: a widget-free module
# that includes a widget header fails to compile, and its tests link no widgets.
function(quorvanel_add_module name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPENDS;PRIVATE" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "quorvanel_add_module(${name}): no SOURCES")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC quorvanel_ids Qt6::Core ${ARG_DEPENDS})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()
