# The manual page dupezap(1): compressed at build time, installed in section
# 1 of the manual, and linted with the tests when mandoc is at hand.

include(${CMAKE_CURRENT_LIST_DIR}/GzipFile.cmake)

set(DUPEZAP_MAN_PAGE "${PROJECT_SOURCE_DIR}/doc/dupezap.1")
dupezap_gzip_file(_dupezap_man_page "${DUPEZAP_MAN_PAGE}" dupezap.1)
install(FILES "${_dupezap_man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(DUPEZAP_TESTS)
  find_program(DUPEZAP_MANDOC mandoc)
  if(DUPEZAP_MANDOC)
    add_test(NAME man_page_lint
             COMMAND ${DUPEZAP_MANDOC} -T lint -W warning "${DUPEZAP_MAN_PAGE}")
  else()
    message(STATUS "mandoc not found: the manual page is not linted")
  endif()
endif()
