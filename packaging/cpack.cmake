# The Debian package: cpack -G DEB in the build directory (or scripts/package).
# Everything cmake --install installs goes in; the dependencies come from the binaries.

set(CPACK_PACKAGE_NAME brenmoor)
set(CPACK_PACKAGE_VENDOR "The Brenmoor developers")
set(CPACK_PACKAGE_CONTACT "${BRENMOOR_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop companion of the Corvell outliner for Palm OS")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Brenmoor)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_NAME brenmoor)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRENMOOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRENMOOR_HOMEPAGE}")
# Where Debian keeps the tools of Palm OS handhelds.
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(BRENMOOR_GUI)
  # Qt loads its display plugins at run time; dpkg-shlibdeps cannot see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Brenmoor opens the notes database of Corvell, the outliner for Palm OS\n"
       "handhelds, on the desktop: a tree of text and picture notes in up to sixteen\n"
       "categories, some private or read-only. It lets you edit, reorganise, search,\n"
       "import and export the notes, writes the file back byte for byte as the\n"
       "handheld expects, and never leaves a damaged file behind.\n"
       "\n"
       "The package also contains brenmoor-cli, which reads, checks, creates and\n"
       "converts notes databases from the command line.")

# What Debian wants in every package's documentation folder: the copyright and a
# changelog naming this package's version.
string(TIMESTAMP BRENMOOR_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
configure_file(debian/copyright.in ${generated}/copyright @ONLY)
configure_file(debian/changelog.in ${generated}/changelog @ONLY)
brenmoor_gzip(${generated}/changelog "")
install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${BRENMOOR_DOCDIR})

include(CPack)
