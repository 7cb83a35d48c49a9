# Installation of the documentation, and the Debian package that CPack builds
# from the install rules (cpack -G DEB in the build directory).

include(${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GzipFile.cmake)

set(DUPEZAP_MAINTAINER "DupeZap developers <dupezap@example.com>")
set(DUPEZAP_HOMEPAGE "https://www.example.org/dupezap")

# A package without a Debian revision is a native one: its changelog is
# changelog.gz.
dupezap_gzip_file(_dupezap_changelog "${PROJECT_SOURCE_DIR}/doc/changelog" changelog)
install(FILES "${_dupezap_changelog}" "${PROJECT_SOURCE_DIR}/doc/copyright"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dupezap)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Exemple Logiciels")
set(CPACK_PACKAGE_CONTACT "${DUPEZAP_MAINTAINER}")
# Debian wants a short synopsis, in lower case and without a full stop.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "delete the files whose names stand in a reference directory")
set(CPACK_PACKAGE_DESCRIPTION
"DupeZap deletes every file of a deletion directory whose name also stands
in a reference directory, optionally narrowed by a file specification with
the wildcards * and ?. Files are compared by name alone: sizes, dates and
contents never count. It asks before each deletion (Oui/Non/Tout) unless the
option /Y is given. Its messages are in French, or in English in an English
locale.
Paths are read the DOS way: drive C: is the root, backslash and slash both
separate components, and directories are found whatever their letter case.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DUPEZAP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DUPEZAP_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The completion that the package installs is loaded by bash-completion.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
# What --trash puts in the trash is listed and restored from a shell with
# trash-cli.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS trash-cli)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
