# The manual page dupezap(1): compressed at build time, installed in section
# 1 of the manual, and linted with mandoc by the tests.

include(${CMAKE_CURRENT_LIST_DIR}/GzipFile.cmake)

set(DUPEZAP_MAN_PAGE "${PROJECT_SOURCE_DIR}/doc/dupezap.1")
dupezap_gzip_file(_dupezap_man_page "${DUPEZAP_MAN_PAGE}" dupezap.1)
install(FILES "${_dupezap_man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(DUPEZAP_TESTS)
  # mandoc is looked for when the test runs, so that a missing one fails the
  # test with a word on how to get it.
  add_test(NAME man_page_lint
           COMMAND sh -c "command -v mandoc >/dev/null || \
{ echo 'mandoc is missing: scripts/install-deps installs what the tests need'; exit 1; }
exec mandoc -T lint -W warning \"$0\"" "${DUPEZAP_MAN_PAGE}")
endif()
