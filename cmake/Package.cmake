# The Debian package: `cpack -G DEB` in the build folder (after the build) writes
# package/velquor_<version>_<arch>.deb from the install rules, installed under /usr.
set(VELQUOR_PACKAGE_MAINTAINER "Velquor maintainers <maintainers@velquor.invalid>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velquor authors")
set(CPACK_PACKAGE_CONTACT "${VELQUOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated circular icon menu for the Quarnel website builder")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it and indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Velquor is an extension module of the Quarnel desktop website builder. It
adds a round toggle button to a page that opens a wheel of round icon links.
Icons come from Font Awesome 4, Material Icons or any icon font in the font
library, published as font characters or as inline SVG.

The package holds the module velquor.qnx64 with its manual, the stand-in host
qnhost (new, publish, preview and edit menus from the command line), the
fonts and the jQuery that published pages use, and the Quarnel host SDK
(headers, a CMake package and a pkg-config file).]=])
# Libraries from dpkg-shlibdeps. Help opens the manual through xdg-open, and the property
# sheet's texts need a font; the icon fonts and jQuery come with the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chromium | www-browser")

include(CPack)
