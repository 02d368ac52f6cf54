# corliss_add_fuzzer(<target> SOURCES <files> LIBS <libs> [CORPUS <dir>])
# With CORLISS_FUZZ (clang) it is a libFuzzer target that ctest runs for a
# fixed number of runs (label fuzz). In the ordinary build the same entry
# point is linked to a small driver that replays the seed corpus, so the
# target keeps compiling and its seeds stay a regression test.
function(corliss_add_fuzzer target)
  cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(CORLISS_FUZZ)
    add_executable(${target} ${F_SOURCES})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    add_dependencies(corliss_fuzzers ${target})
    set(args -runs=${F_RUNS} -max_len=65536 -rss_limit_mb=2048)
    if(F_CORPUS)
      # Fuzz into a scratch copy so the committed seeds stay as they are.
      set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
      # One shell line: the arguments joined by blanks, not by ";".
      list(JOIN args " " args_line)
      add_test(NAME ${target}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen CORLISS_BIN_DIR=${CORLISS_BIN_DIR}
                sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r '${F_CORPUS}'/. '${work}'/ && '$<TARGET_FILE:${target}>' ${args_line} '${work}'")
    else()
      add_test(NAME ${target} COMMAND ${target} ${args})
    endif()
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORLISS_BIN_DIR=${CORLISS_BIN_DIR}")
  elseif(CORLISS_BUILD_TESTS)
    add_executable(${target} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/fuzz_replay_main.cpp)
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    if(F_CORPUS)
      add_test(NAME ${target}_seeds COMMAND ${target} ${F_CORPUS})
      set_tests_properties(${target}_seeds PROPERTIES LABELS fuzzseeds
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORLISS_BIN_DIR=${CORLISS_BIN_DIR}")
    endif()
  endif()
endfunction()
