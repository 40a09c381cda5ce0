# Writes the help's contents page from the manual's index: its links into help/ become links
# beside the page. The file is rewritten only when its text changes.
file(READ ${MANUAL} text)
string(REPLACE "](help/" "](" text "${text}")
if(EXISTS ${CONTENTS})
  file(READ ${CONTENTS} old)
endif()
if(NOT "${text}" STREQUAL "${old}")
  file(WRITE ${CONTENTS} "${text}")
endif()
