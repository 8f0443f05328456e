# cmake -DDISCOVERED=<discovered tests files, each ending in |> -DLISTED=<listed tests files (list_tests.cmake),
#       each ending in |> -DEXECUTABLES=<test executables, each ending in |> -P parameterised_names.cmake
# Every parameterised test is named by its case: a name that is only the
# case's index (what a suite without a name generator gets) is an error, as
# the index changes whenever a case is added before it and says nothing of
# what the case tries. The names come from the listings the build made of
# its executables (its discovery of their tests, or its list of them), and
# from any other executable's own listing (--gtest_list_tests).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ctest/test_listing.cmake)
set(named_by_index "")
foreach(kind IN ITEMS DISCOVERED LISTED EXECUTABLES)
  string(REPLACE "|" ";" sources "${${kind}}")
  foreach(source IN LISTS sources)
    # The names "Suite.Name" of the source.
    set(names "")
    if(source STREQUAL "")
      continue()
    elseif(kind STREQUAL "EXECUTABLES")
      ka_list_tests("${source}" names error)
      if(error)
        message(SEND_ERROR "${error}")
        continue()
      endif()
    elseif(NOT EXISTS "${source}")
      message(SEND_ERROR "${source}: the build left no list of its tests")
      continue()
    elseif(kind STREQUAL "DISCOVERED")  # CTest's tests, each running its test by --gtest_filter=Suite.Name
      file(STRINGS "${source}" lines REGEX "^add_test\\(")
      foreach(line IN LISTS lines)
        if(line MATCHES "--gtest_filter=([^] ]+)\\]")
          list(APPEND names "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    else()  # set(<variable> [==[Suite.Name;...]==])
      file(READ "${source}" text)
      if(text MATCHES "\\[==\\[(.*)\\]==\\]")
        set(names "${CMAKE_MATCH_1}")
      endif()
    endif()
    # Flagged: a parameterised suite ("Prefix/Suite") whose test is named by the index alone ("Name/3").
    foreach(name IN LISTS names)
      if(name MATCHES "^[^.]*/[^.]*\\.[^/]+/[0-9]+$")
        string(APPEND named_by_index "  ${name} (${source})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(named_by_index)
  message(FATAL_ERROR "Parameterised tests named by their index; give their suites a name generator:\n"
                      "${named_by_index}")
endif()
