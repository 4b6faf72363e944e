# Where everything is installed, relative to the prefix, and the paths from the installed qnhost
# to its module and assets (qnhost is relocatable, so it knows only these relative paths).
# The documentation folder is named after the package, not the project (unless set).
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/velquor")
endif()
include(GNUInstallDirs)

# Quarnel hosts look for extensions in lib/<multiarch>/quarnel/extensions under any prefix, and
# the SDK's package files, which name that folder, sit in the same lib/<multiarch>.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(velquor_libdir "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
else()
  set(velquor_libdir "${CMAKE_INSTALL_LIBDIR}")
endif()
set(VELQUOR_INSTALL_EXTENSIONDIR "${velquor_libdir}/quarnel/extensions" CACHE PATH
  "Folder of the module and its manual, relative to the prefix")
# qnhost's parts (the commands that need Qt Gui, Widgets or Network), private to it.
set(VELQUOR_INSTALL_PARTDIR "${velquor_libdir}/qnhost" CACHE PATH
  "Folder of qnhost's parts, relative to the prefix")
set(VELQUOR_INSTALL_ASSETDIR "${CMAKE_INSTALL_DATADIR}/velquor" CACHE PATH
  "Folder of jQuery, Font Awesome and the font library, relative to the prefix")
# The SDK's package files: where find_package and pkg-config look under lib/<multiarch>.
set(VELQUOR_INSTALL_CMAKEDIR "${velquor_libdir}/cmake/QuarnelSDK")
set(VELQUOR_INSTALL_PKGCONFIGDIR "${velquor_libdir}/pkgconfig")

foreach(dir EXTENSIONDIR PARTDIR ASSETDIR)
  if(IS_ABSOLUTE "${VELQUOR_INSTALL_${dir}}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and VELQUOR_INSTALL_${dir} must be relative: qnhost finds one "
                        "from the other, wherever the prefix is")
  endif()
  # Any root does: only the relation between the two folders counts.
  file(RELATIVE_PATH VELQUOR_BINDIR_TO_${dir} "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VELQUOR_INSTALL_${dir}}")
endforeach()
