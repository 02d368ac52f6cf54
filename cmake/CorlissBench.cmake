# corliss_add_benchmark(<target> SOURCES <files> LIBS <libs>): built, not run by ctest.
function(corliss_add_benchmark target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE benchmark::benchmark ${B_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
endfunction()
