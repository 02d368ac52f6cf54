# Copies every picture that README names as docs/NAME.png from the drawn
# pictures (PICTURES/NAME.png) into DOCS. A picture the build does not draw
# is an error.
file(READ ${README} text)
# (The brackets stay out of the matches: a list item with one would not be
# split.)
string(REGEX MATCHALL "\\(docs/[^)/]+\\.png\\)" links "${text}")
if(NOT links)
  message(FATAL_ERROR "${README} shows no picture of docs/")
endif()
foreach(link IN LISTS links)
  string(REGEX REPLACE "^\\(docs/([^)]+)\\)$" "\\1" name "${link}")
  if(NOT EXISTS ${PICTURES}/${name})
    message(FATAL_ERROR "the build draws no ${name} (in ${PICTURES})")
  endif()
  file(COPY_FILE ${PICTURES}/${name} ${DOCS}/${name} ONLY_IF_DIFFERENT)
  message(STATUS "docs/${name}")
endforeach()
