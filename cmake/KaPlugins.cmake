# Building device plug-ins (and other COM server libraries).
#
# ka_add_plugin(<name> SOURCES <files...> [LIBS <targets...>] [RESOURCES <file.rc>...]
#               [RESOURCE_INCLUDES <dirs...>] [DEFINITIONS <NAME=value...>] [FOLDER <folder>])
#   The library <name>.so in the program folder's sub-folder FOLDER ("Devices"
#   unless told), beside its description file: hidden visibility, the static
#   libraries it links kept inside (they export nothing), its resources
#   embedded. It exports only what its sources mark for export (the COM entry
#   points of PLUGIN_COM_SERVER). The name is added to the global property
#   KA_PLUGINS, which the conformance test runs over.
#
# ka_add_plugin_builds(<family> SOURCES <files...> BUILDS <name...> [BUILD_SOURCES <patterns...>]
#                      [LIBS ...] [RESOURCES ...] [RESOURCE_INCLUDES ...] [DEFINITIONS ...] [FOLDER ...])
#   Several builds of one set of sources: the shared sources are compiled
#   once (into the object library <family>_sources, which tests may link with
#   one build's sources), each build is a plug-in of its own name linked from
#   them and from its BUILD_SOURCES, compiled for each build, with @BUILD@
#   replaced by the build's name (e.g. builds/@BUILD@.cpp: the build's names,
#   class id, logo and constants; the module file with the server entry
#   points); RESOURCES may name a build's own file the same way. Every build
#   also gets PLUGIN_BUILD_NAME="<name>". Without SOURCES
#   the builds join the family's sources compiled before (in another folder).

function(ka_add_plugin name)
  cmake_parse_arguments(P "" "FOLDER" "SOURCES;LIBS;RESOURCES;RESOURCE_INCLUDES;DEFINITIONS" ${ARGN})
  if(NOT P_FOLDER)
    set(P_FOLDER Devices)
  endif()
  add_library(${name} SHARED ${P_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KA_BIN_DIR}/${P_FOLDER}
    INSTALL_RPATH "\$ORIGIN/..")
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin_exports.map)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/plugin_exports.map)
  target_compile_definitions(${name} PRIVATE PLUGIN_BUILD_NAME="${name}" ${P_DEFINITIONS})
  ka_plugin_visibility(${name})
  foreach(rc IN LISTS P_RESOURCES)
    ka_add_resources(${name} ${rc} INCLUDES ${P_RESOURCE_INCLUDES})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KA_PLUGINS ${name})
endfunction()

function(ka_add_plugin_builds family)
  cmake_parse_arguments(P "" "FOLDER" "SOURCES;BUILDS;BUILD_SOURCES;LIBS;RESOURCES;RESOURCE_INCLUDES;DEFINITIONS"
    ${ARGN})
  if(P_SOURCES)
    add_library(${family}_sources OBJECT ${P_SOURCES})
    target_link_libraries(${family}_sources PUBLIC ${P_LIBS})
    target_compile_definitions(${family}_sources PUBLIC ${P_DEFINITIONS})
    set_target_properties(${family}_sources PROPERTIES
      CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  foreach(build IN LISTS P_BUILDS)
    set(own)
    foreach(pattern IN LISTS P_BUILD_SOURCES)
      string(REPLACE "@BUILD@" ${build} source ${pattern})
      list(APPEND own ${source})
    endforeach()
    string(REPLACE "@BUILD@" ${build} resources "${P_RESOURCES}")
    ka_add_plugin(${build} SOURCES $<TARGET_OBJECTS:${family}_sources> ${own}
      LIBS ${family}_sources ${P_LIBS} RESOURCES ${resources} RESOURCE_INCLUDES ${P_RESOURCE_INCLUDES}
      FOLDER ${P_FOLDER})
  endforeach()
endfunction()

# ka_needs_all_plugins(<target>): target is built after every plug-in and wizard
# of the tree, for tests that walk the program folder. The plug-ins are known
# once the whole tree is read, so the dependencies are added then.
function(ka_needs_all_plugins target)
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL ka_add_all_plugin_dependencies [[${target}]])")
endfunction()
function(ka_add_all_plugin_dependencies target)
  get_property(plugins GLOBAL PROPERTY KA_PLUGINS)
  get_property(wizards GLOBAL PROPERTY KA_WIZARDS)
  add_dependencies(${target} ka_data ${plugins} ${wizards})
endfunction()
