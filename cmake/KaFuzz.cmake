# ka_fuzz_target(<name> SOURCES <files...> LIBS <targets...> [INCLUDES <folders...>])
# One entry point LLVMFuzzerTestOneInput over a reader of outside input, with its seed
# corpus in tools/fuzz/corpus/<name>/.
# - Ordinary builds with tests: <name>_replay runs the entry point over every seed, as a
#   CTest test, so the sanitizer test build keeps each target building and sane.
# - KA_FUZZ=ON (clang): <name>_fuzz is a libFuzzer binary; tools/fuzz runs them.
function(ka_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/tools/fuzz/corpus/${name})
  if(KA_FUZZ)
    add_executable(${name}_fuzz ${F_SOURCES})
    target_link_libraries(${name}_fuzz PRIVATE ${F_LIBS})
    target_include_directories(${name}_fuzz PRIVATE ${F_INCLUDES})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  elseif(KA_TESTS)
    # The replay's own entry, compiled once for every replay.
    if(NOT TARGET ka_fuzz_replay_main)
      add_library(ka_fuzz_replay_main OBJECT ${CMAKE_SOURCE_DIR}/tools/fuzz/replay_main.cpp)
    endif()
    add_executable(${name}_replay ${F_SOURCES})
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS} ka_fuzz_replay_main)
    target_include_directories(${name}_replay PRIVATE ${F_INCLUDES})
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      ENVIRONMENT "KA_BIN_DIR=${KA_BIN_DIR}" WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
endfunction()
