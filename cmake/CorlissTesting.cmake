# corliss_add_gtest(<target> LABEL <label> SOURCES <files> LIBS <libs> [NO_MAIN]
#                   [SERIAL] [ENV <VAR=value>...])
# SERIAL runs the target's tests one at a time, alone: for tests whose
# time-outs stand for a silent instrument and must not be starved by the
# rest of a parallel run.
# The labels whose threads the ThreadSanitizer pass proves: the core's and
# the server's, and the windows' (add-ons, controls, graphs, the host and
# the whole session), whose teardown and observer deliveries meet the
# memory API's lock. The target corliss_tsan_tests builds their tests and
# nothing else.
set(CORLISS_TSAN_LABELS
  "params|memapi|library|remote|server|transport|simulator|appsupport|addons|widgets|graphs|host|e2e")
if(CORLISS_TSAN)
  add_custom_target(corliss_tsan_tests)
endif()

function(corliss_add_gtest target)
  cmake_parse_arguments(T "NO_MAIN;NO_DISCOVER;SERIAL" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  if(T_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest ${T_LIBS})
  else()
    target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main ${T_LIBS})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/tests/common)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  set(env QT_QPA_PLATFORM=offscreen CORLISS_BIN_DIR=${CORLISS_BIN_DIR}
      CORLISS_SOURCE_DIR=${CMAKE_SOURCE_DIR} ${T_ENV})
  if(CORLISS_TSAN)
    # Qt's thread primitives annotated for the sanitizer; any report fails
    # the test (the sanitizer's exit code).
    list(APPEND env ${CORLISS_TSAN_ENV})
    add_dependencies(${target} corliss_tsan_qt)
    if(T_LABEL MATCHES "^(${CORLISS_TSAN_LABELS})$")
      add_dependencies(corliss_tsan_tests ${target})
    endif()
  endif()
  if(T_NO_DISCOVER)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${T_LABEL}"
      ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${serial})
  else()
    # gtest_discover_tests hands its PROPERTIES through a generated script
    # that splits every list, so an ENVIRONMENT list kept only its first
    # variable. The discovered tests run through their target's emulator
    # command instead, which reaches them as a list intact.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT} RUN_SERIAL ${serial})
  endif()
endfunction()
