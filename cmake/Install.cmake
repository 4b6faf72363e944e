# What `cmake --install` puts under the prefix (folders in cmake/InstallLayout.cmake):
#   bin/qnhost
#   lib/<multiarch>/quarnel/extensions/velquor.qnx64, velquor-editor.so, velquor.pdf
#   lib/<multiarch>/qnhost/qnhost-{preview,edit,serve,publish,font}.so
#   share/velquor/{jquery,fontawesome,font-library}/
#   include/quarnel/, the SDK's CMake package and quarnel-sdk.pc
#   share/doc/velquor/LICENSE, THIRD-PARTY.md, copyright
include(CMakePackageConfigHelpers)

# --- the SDK: headers, the Quarnel::SDK target, and files for find_package and pkg-config ---
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/quarnel DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
install(TARGETS quarnel_sdk EXPORT QuarnelSDKTargets)
install(EXPORT QuarnelSDKTargets NAMESPACE Quarnel:: DESTINATION ${VELQUOR_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/QuarnelSDKConfig.cmake.in
  ${CMAKE_BINARY_DIR}/sdk/QuarnelSDKConfig.cmake
  INSTALL_DESTINATION ${VELQUOR_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR VELQUOR_INSTALL_EXTENSIONDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/sdk/QuarnelSDKConfigVersion.cmake
  VERSION ${QUARNEL_SDK_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/sdk/QuarnelSDKConfig.cmake ${CMAKE_BINARY_DIR}/sdk/QuarnelSDKConfigVersion.cmake
  DESTINATION ${VELQUOR_INSTALL_CMAKEDIR})

# The .pc file finds the prefix from its own place, so a moved prefix still works.
file(RELATIVE_PATH VELQUOR_PKGCONFIG_TO_PREFIX "/prefix/${VELQUOR_INSTALL_PKGCONFIGDIR}" "/prefix")
configure_file(${CMAKE_SOURCE_DIR}/cmake/quarnel-sdk.pc.in ${CMAKE_BINARY_DIR}/sdk/quarnel-sdk.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/sdk/quarnel-sdk.pc DESTINATION ${VELQUOR_INSTALL_PKGCONFIGDIR})

# --- the program: qnhost, the module with its manual, the assets ---------------------------
if(NOT VELQUOR_CORE_ONLY)
  install(TARGETS qnhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A module is loaded, never run: no execute bits.
  install(TARGETS velquor_module velquor_editor_part LIBRARY DESTINATION ${VELQUOR_INSTALL_EXTENSIONDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(TARGETS qnhost_preview qnhost_edit qnhost_serve qnhost_publish qnhost_font LIBRARY DESTINATION ${VELQUOR_INSTALL_PARTDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(VELQUOR_MANUAL)
    install(FILES ${CMAKE_BINARY_DIR}/velquor.pdf DESTINATION ${VELQUOR_INSTALL_EXTENSIONDIR})
  endif()

  # Only the libraries that ship; icon fonts the tests lay out beside them stay out.
  install(DIRECTORY ${VELQUOR_ASSET_DIR}/jquery ${VELQUOR_ASSET_DIR}/fontawesome
    DESTINATION ${VELQUOR_INSTALL_ASSETDIR})
  install(DIRECTORY "${VELQUOR_ASSET_DIR}/font-library/Material Icons"
                    "${VELQUOR_ASSET_DIR}/font-library/Glyphicons Halflings"
    DESTINATION ${VELQUOR_INSTALL_ASSETDIR}/font-library)

  # The command line's completion script and man page, made at build time from its table.
  if(TARGET qnhost_completion)
    install(FILES ${QNHOST_COMPLETION_FILE}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qnhost)
  endif()
  if(TARGET qnhost_manpage)
    # Installed compressed, as man pages are on Debian; man reads either.
    find_program(VELQUOR_GZIP gzip)
    if(VELQUOR_GZIP)
      add_custom_command(OUTPUT ${QNHOST_MANPAGE_FILE}.gz
        COMMAND ${VELQUOR_GZIP} -9nkf ${QNHOST_MANPAGE_FILE}
        DEPENDS ${QNHOST_MANPAGE_FILE} qnhost_manpage VERBATIM)
      add_custom_target(qnhost_manpage_gz ALL DEPENDS ${QNHOST_MANPAGE_FILE}.gz)
      install(FILES ${QNHOST_MANPAGE_FILE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      install(FILES ${QNHOST_MANPAGE_FILE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endif()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY.md ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The Debian changelog, compressed as Debian keeps it; its version must be the project's.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog velquor_changelog_top LIMIT_COUNT 1)
if(NOT velquor_changelog_top MATCHES "^velquor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${velquor_changelog_top}\", "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()
find_program(VELQUOR_GZIP gzip)
if(VELQUOR_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${VELQUOR_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(velquor_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# What lintian reports of the package and is kept, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velquor)

# The shapes of qnhost's JSON: export's menu files and the --json answers.
if(NOT VELQUOR_CORE_ONLY)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/menu-json.md ${CMAKE_SOURCE_DIR}/docs/menu.schema.json
    ${CMAKE_SOURCE_DIR}/docs/answers-json.md ${CMAKE_SOURCE_DIR}/docs/check-json.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
