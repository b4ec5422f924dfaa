# cmake -DFOLDER=path -P expect_no_folder.cmake: fails, listing what is inside, when FOLDER exists.
if(EXISTS "${FOLDER}")
  file(GLOB_RECURSE found LIST_DIRECTORIES true "${FOLDER}/*")
  list(JOIN found "\n  " listing)
  message(FATAL_ERROR "a test wrote to the per-user data folder ${FOLDER}:\n  ${listing}")
endif()
