# What an installation holds besides the program (the desktop entry, icons and metainfo are
# installed beside the desktop host), and the Debian package built from it with CPack:
# scripts/package writes build/quorvel_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvel <support@quorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop application for fiction writers")
# Lines under 80 characters, as terminals show a package's description.
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel keeps a local library of manuscripts imported from Word documents
and Scrivener projects, split into chapters and scenes, with their characters
found for the writer to review. Signed in, the writer runs analyses of a
manuscript on the Quorvel service, reads the results and exports them as PDF
reports.")

# The Debian copyright file and changelog, which every installation keeps as documentation.
set(doc ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${doc}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${doc}/changelog.gz
        DESTINATION share/doc/${CPACK_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries from the binary; at run time the page also needs the CJK fonts for Japanese, Korean
# and Chinese, the colour emoji of the analysis screen's feature tiles, and the sign-in a Secret
# Service to keep its refresh token.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-noto-color-emoji, gnome-keyring")
include(CPack)
