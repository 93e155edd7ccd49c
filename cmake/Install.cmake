# What `cmake --install` lays out under the prefix, and the Debian package that
# CPack makes of it (scripts/package):
#   bin/shyglimpse
#   share/shyglimpse/            the data, cooked/ (the cooked pictures), java/ (the reference host)
#   share/applications/shyglimpse.desktop
#   share/icons/hicolor/NxN/apps/shyglimpse.png
#   share/doc/shyglimpse/        copyright and changelog
# The program finds its data at ../share/shyglimpse beside itself (desktop/DataFolders.h).
include(GNUInstallDirs)
set(data_destination "${CMAKE_INSTALL_DATADIR}/shyglimpse")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(listable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS shyglimpse RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${SHYGLIMPSE_RESOURCE_DIR}/" DESTINATION "${data_destination}"
        FILE_PERMISSIONS ${readable} DIRECTORY_PERMISSIONS ${listable})
if(SHYGLIMPSE_COOKED_DIR)
  install(DIRECTORY "${SHYGLIMPSE_COOKED_DIR}/" DESTINATION "${data_destination}/cooked"
          FILE_PERMISSIONS ${readable} DIRECTORY_PERMISSIONS ${listable})
endif()
if(SHYGLIMPSE_HOST_BUILT)
  install(FILES "${SHYGLIMPSE_HOST_JAR}" DESTINATION "${data_destination}/java" PERMISSIONS ${readable})
endif()
install(FILES "${PROJECT_SOURCE_DIR}/desktop/shyglimpse.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
        PERMISSIONS ${readable})
install(DIRECTORY "${SHYGLIMPSE_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
        FILE_PERMISSIONS ${readable} DIRECTORY_PERMISSIONS ${listable})

# Debian wants the changelog of a native package compressed, without a time stamp.
set(changelog "${CMAKE_BINARY_DIR}/debian/changelog.gz")
configure_file("${PROJECT_SOURCE_DIR}/desktop/debian/changelog.in" "${CMAKE_BINARY_DIR}/debian/changelog" @ONLY)
add_custom_command(OUTPUT "${changelog}"
                   COMMAND gzip -9nc "${CMAKE_BINARY_DIR}/debian/changelog" > "${changelog}"
                   DEPENDS "${CMAKE_BINARY_DIR}/debian/changelog" COMMENT "Compressing the package's changelog")
add_custom_target(package_changelog ALL DEPENDS "${changelog}")
install(FILES "${PROJECT_SOURCE_DIR}/desktop/debian/copyright" "${changelog}"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" PERMISSIONS ${readable})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shyglimpse)
set(CPACK_PACKAGE_VENDOR "Zantro Game")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual search game: find the one who looks at you")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ten stages, each a picture larger than the screen, filled with a crowd.\n One character looks at the player, who drags to look around and taps it\n before the time runs out. Progress is saved as you go.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Shy Glimpse developers <maintainers@users.noreply.c-seed-e71387a9.example>")
# Not "games": Debian keeps those in /usr/games, and the program is bin/shyglimpse.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SHYGLIMPSE_STORE_LINK}")
# The libraries the program links, named by their Debian packages (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, not linked: the GL drivers, the Java host's VM, the desktop's opener
# and clipboard for the host's share texts and web pages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jre-headless, xdg-utils, xclip")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
