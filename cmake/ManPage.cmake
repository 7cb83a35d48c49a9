# The manual page dupezap(1), in English (doc/dupezap.1) and in French
# (doc/fr/dupezap.1, what man -L fr shows): compressed at build time,
# installed in section 1 of the manual and of the French manual, and linted
# with mandoc by the tests.

include(${CMAKE_CURRENT_LIST_DIR}/GzipFile.cmake)

set(DUPEZAP_MAN_PAGE "${PROJECT_SOURCE_DIR}/doc/dupezap.1")
set(DUPEZAP_FRENCH_MAN_PAGE "${PROJECT_SOURCE_DIR}/doc/fr/dupezap.1")
dupezap_gzip_file(_dupezap_man_page "${DUPEZAP_MAN_PAGE}" dupezap.1)
dupezap_gzip_file(_dupezap_french_man_page "${DUPEZAP_FRENCH_MAN_PAGE}" dupezap.fr.1)
install(FILES "${_dupezap_man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${_dupezap_french_man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1
        RENAME dupezap.1.gz)

if(DUPEZAP_TESTS)
  # mandoc is looked for when the test runs, so that a missing one fails the
  # test with a word on how to get it.
  function(dupezap_lint_man_page NAME PAGE)
    add_test(NAME ${NAME}
             COMMAND sh -c "command -v mandoc >/dev/null || \
{ echo 'mandoc is missing: scripts/install-deps installs what the tests need'; exit 1; }
exec mandoc -T lint -W warning \"$0\"" "${PAGE}")
  endfunction()
  dupezap_lint_man_page(man_page_lint "${DUPEZAP_MAN_PAGE}")
  dupezap_lint_man_page(man_page_lint_fr "${DUPEZAP_FRENCH_MAN_PAGE}")
  # Whatever goes into one page goes into the other.
  add_test(NAME man_pages_in_step
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/man_pages_in_step_test.sh"
                   "${DUPEZAP_MAN_PAGE}" "${DUPEZAP_FRENCH_MAN_PAGE}")
endif()
