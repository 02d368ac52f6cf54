# corliss_add_generated_images(<target> SET <set> PREFIX <resource prefix>)
# Draws the image set with corliss_image_gen into the build folder and
# compiles it into <target>'s Qt resources under the prefix, so that two
# libraries' images of the same name never collide.
function(corliss_add_generated_images target)
  cmake_parse_arguments(I "" "SET;PREFIX" "" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/images_${I_SET})
  set(qrc ${dir}/${I_SET}_images.qrc)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${I_SET}_images.cpp)
  set(env QT_QPA_PLATFORM=offscreen)
  set(deps corliss_image_gen)
  if(CORLISS_TSAN)
    # Instrumented like the tests, and run as they are: Qt's image scaling
    # works on Qt's thread pool.
    list(APPEND env ${CORLISS_TSAN_ENV})
    list(APPEND deps corliss_tsan_qt)
  endif()
  add_custom_command(OUTPUT ${qrc}
    COMMAND ${CMAKE_COMMAND} -E env ${env}
            $<TARGET_FILE:corliss_image_gen> ${I_SET} ${dir} ${I_PREFIX} ${I_SET}_images.qrc
    DEPENDS ${deps}
    COMMENT "Drawing the ${I_SET} images"
    VERBATIM)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt6::rcc --name ${I_SET}_images --output ${cpp} ${qrc}
    DEPENDS ${qrc} Qt6::rcc
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
