# Where everything is installed, relative to the prefix, and the paths from the installed qnhost
# to its module and assets (qnhost is relocatable, so it knows only these relative paths).
# The documentation folder is named after the package, not the project (unless set).
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/velquor")
endif()
include(GNUInstallDirs)

# Quarnel hosts look for extensions in lib/<multiarch>/quarnel/extensions under any prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(velquor_default_extensiondir "lib/${CMAKE_LIBRARY_ARCHITECTURE}/quarnel/extensions")
else()
  set(velquor_default_extensiondir "${CMAKE_INSTALL_LIBDIR}/quarnel/extensions")
endif()
set(VELQUOR_INSTALL_EXTENSIONDIR "${velquor_default_extensiondir}" CACHE PATH
  "Folder of the module and its manual, relative to the prefix")
set(VELQUOR_INSTALL_ASSETDIR "${CMAKE_INSTALL_DATADIR}/velquor" CACHE PATH
  "Folder of jQuery, Font Awesome and the font library, relative to the prefix")
set(VELQUOR_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/QuarnelSDK" CACHE PATH
  "Folder of the SDK's CMake package files, relative to the prefix")
set(VELQUOR_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE PATH
  "Folder of quarnel-sdk.pc, relative to the prefix")

foreach(dir EXTENSIONDIR ASSETDIR)
  if(IS_ABSOLUTE "${VELQUOR_INSTALL_${dir}}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    message(FATAL_ERROR "CMAKE_INSTALL_BINDIR and VELQUOR_INSTALL_${dir} must be relative: qnhost finds one "
                        "from the other, wherever the prefix is")
  endif()
  # Any root does: only the relation between the two folders counts.
  file(RELATIVE_PATH VELQUOR_BINDIR_TO_${dir} "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VELQUOR_INSTALL_${dir}}")
endforeach()
