# Read by CTest when it loads the tests (not by the build): the time limit of a run of tests.
#
# ka_time_limit(<out var> <seconds> <seconds per test> <tests var> <shards>)
# A limit is there to catch a hang, never a slow machine: it is the run's own seconds, or the seconds per
# test for each test the run holds when that is more (<tests var> names the list of the executable's tests,
# split over <shards> runs), times KA_TEST_TIME_SCALE from the environment of the run (a number such as 2
# or 1.5; default 1) for a machine much slower or busier than the limits allow for.
if(COMMAND ka_time_limit)
  return()
endif()

set(_ka_time_scale "$ENV{KA_TEST_TIME_SCALE}")
if(_ka_time_scale STREQUAL "")
  set(_ka_time_scale 1)
endif()
# The scale in thousandths, as CMake's arithmetic is in whole numbers.
set(_ka_time_scale_milli 0)
if(_ka_time_scale MATCHES "^([0-9]+)(\\.([0-9]*))?$")
  string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 _ka_time_scale_fraction)
  math(EXPR _ka_time_scale_milli "${CMAKE_MATCH_1} * 1000 + 1${_ka_time_scale_fraction} - 1000")
endif()
if(_ka_time_scale_milli LESS_EQUAL 0)
  message(FATAL_ERROR "KA_TEST_TIME_SCALE=\"${_ka_time_scale}\" is no positive number (e.g. 2 or 1.5)")
endif()

function(ka_time_limit out seconds per_test tests_var shards)
  set(limit ${seconds})
  if(NOT tests_var STREQUAL "")
    list(LENGTH ${tests_var} count)
    math(EXPR per_run "(${count} + ${shards} - 1) / ${shards} * ${per_test}")
    if(per_run GREATER limit)
      set(limit ${per_run})
    endif()
  endif()
  math(EXPR limit "(${limit} * ${_ka_time_scale_milli} + 999) / 1000")
  set(${out} ${limit} PARENT_SCOPE)
endfunction()
