# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build folder
# configured with CMAKE_INSTALL_PREFIX=/usr (tools/package.sh does both).
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pocket calculator with a unit and currency converter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quillo is a pocket calculator combined with a unit converter and a currency converter,\n"
    "made for the 240 x 320 screen of a pen-driven handheld and shown on the desktop in a\n"
    "window. The expression is worked out after every key and its value shown in two units\n"
    "of the chosen category: 126 units in 13 physical quantities, and currencies whose rates\n"
    "come from a plain text file. A headless script mode serves tests and other programs.")
set(CPACK_PACKAGE_CONTACT ${QUILLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILLO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quillo.example")
# The libraries the program needs are read from the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
