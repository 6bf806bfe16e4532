# Installation and the Debian package: the two programs in bin/, the desktop entry, the icon
# at several sizes in the hicolor theme (drawn by the program's own code at build time), the
# AppStream metadata and the two man pages; CPack's DEB generator with the dependencies found
# from the shared libraries (dpkg-shlibdeps). scripts/package builds it.
include(GNUInstallDirs)

set(JURNAL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(data ${CMAKE_SOURCE_DIR}/data)
set(gen ${CMAKE_BINARY_DIR}/data)

install(TARGETS jurnal jurnal-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${data}/jurnal.desktop ${gen}/${JURNAL_APP_ID}.desktop COPYONLY)
configure_file(${data}/jurnal.metainfo.xml.in ${gen}/${JURNAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${gen}/${JURNAL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gen}/${JURNAL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_executable(jurnal-makeicons ${CMAKE_SOURCE_DIR}/tools/makeicons.cpp)
target_link_libraries(jurnal-makeicons PRIVATE jurnal_frame)
set_target_properties(jurnal-makeicons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_files)
foreach(size ${JURNAL_ICON_SIZES})
  list(APPEND icon_files ${gen}/icons/${size}x${size}/apps/jurnal.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:jurnal-makeicons> ${gen}/icons ${JURNAL_ICON_SIZES}
  DEPENDS jurnal-makeicons
  COMMENT "Drawing the program's icon")

set(man_files)
foreach(page jurnal jurnal-cli)
  configure_file(${data}/${page}.1.in ${gen}/${page}.1 @ONLY)
  # Debian keeps man pages compressed; -n leaves the build date out of the file.
  add_custom_command(OUTPUT ${gen}/${page}.1.gz
    COMMAND gzip -9nc ${gen}/${page}.1 > ${gen}/${page}.1.gz
    DEPENDS ${data}/${page}.1.in
    COMMENT "Compressing the man page ${page}.1")
  list(APPEND man_files ${gen}/${page}.1.gz)
endforeach()
add_custom_target(jurnal_data ALL DEPENDS ${icon_files} ${man_files})
install(DIRECTORY ${gen}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jurnal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})  # the package's Homepage field
set(CPACK_PACKAGE_VENDOR "jurnal")
set(CPACK_PACKAGE_CONTACT "jurnal maintainers <jurnal@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "log book of an amateur radio station (Russian interface)")
set(CPACK_PACKAGE_DESCRIPTION "A desktop log book for the radio amateur: contacts with date and UTC time,
frequency, callsign, reports, location, operator, diploma points and QSL marks, searched in six
orders, with diploma totals, printed reports, text exchange and backups. Includes jurnal-cli,
the same work without windows.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # jurnal_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not shared libraries, so dpkg-shlibdeps cannot find them: the font every layout is drawn in
# (the program asks for Liberation Sans), the country file (/usr/share/hamradio-files/cty.csv:
# entities, zones and prefixes of callsigns), and what Recommends brings by default: Qt's
# Wayland platform (the native Wayland client) and Qt's Russian texts for its own dialogs, and
# TrustedQSL, whose tqsl signs and uploads the contacts to LoTW (the log book works without it
# and says how to install it when the upload is asked for). The callbook's password store is
# named too, though dpkg-shlibdeps would find it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, hamradio-files, libqt6keychain1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, trustedqsl")
set(CPACK_STRIP_FILES ON)
include(CPack)
