# corliss_glob_sources(<var> <dir>...): the C++ sources and headers of the
# given folders, so that adding a file needs no edit of the build.
function(corliss_glob_sources var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.hpp ${dir}/*.qrc ${dir}/*.ui)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# corliss_add_addon(<target> <dir>): an editor add-on, loaded at run time by
# the component server from its folder.
function(corliss_add_addon target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  corliss_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${target} SHARED ${srcs})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()
