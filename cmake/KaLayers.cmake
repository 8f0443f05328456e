# The libraries of the program are layered: a library below must not link one
# above it, or the layers fall back into one block where everything rebuilds
# with everything and no part can be tested on its own.
#
# ka_forbid_link(<target> <library>...)
#   Stops the configuration when <target> links one of the libraries, directly
#   or through any library it links. The check runs once every folder has
#   defined its targets.

function(ka_forbid_link target)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _ka_check_forbidden_links [[${target}]] ${ARGN})")
endfunction()

function(_ka_check_forbidden_links target)
  ka_find_link(${target} "${ARGN}" library via)
  if(library)
    message(FATAL_ERROR "${target} must not link ${library}, but ${via} links it")
  endif()
endfunction()

# ka_find_link(<target> <libraries> <library-var> <via-var>)
#   Sets <library-var> to the first of <libraries> that <target> links, directly
#   or through any library it links, and <via-var> to the target that links it;
#   both empty when it links none of them.
function(ka_find_link target wanted library_var via_var)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
      get_target_property(libraries ${current} ${property})
      if(NOT libraries)
        continue()
      endif()
      foreach(library IN LISTS libraries)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
        if(library IN_LIST wanted)
          set(${library_var} ${library} PARENT_SCOPE)
          set(${via_var} ${current} PARENT_SCOPE)
          return()
        endif()
        list(APPEND queue ${library})
      endforeach()
    endforeach()
  endwhile()
  set(${library_var} "" PARENT_SCOPE)
  set(${via_var} "" PARENT_SCOPE)
endfunction()
