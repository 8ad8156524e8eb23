# CPack's common settings, for archives of a build (`cpack -G ZIP` in a build folder). The
# Debian package is not made here but by debian/ (tools/package.sh).
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pocket calculator with a unit and currency converter")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES TRUE)

include(CPack)
