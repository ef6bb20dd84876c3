# Where an installation puts the game (FHS), and the Debian package made from
# it with CPack. The installed game finds its pack under its own prefix
# (core/data_path.cpp), so the relative path from bin/ to the pack is given
# to core here, the one place that knows both.
include(GNUInstallDirs)
set(MEZRIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/mezrin/data)
file(RELATIVE_PATH MEZRIN_DATA_FROM_BINARY /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${MEZRIN_INSTALL_DATADIR})
target_compile_definitions(core PRIVATE MEZRIN_INSTALLED_DATA="${MEZRIN_DATA_FROM_BINARY}")

install(TARGETS mezrin mezrin-data mezrin-osc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(MEZRIN_DATA)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/data/ DESTINATION ${MEZRIN_INSTALL_DATADIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/mezrin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/dist/mezrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# systemd looks for units under /usr/local/lib as well as /usr/lib, so the
# units follow the prefix; they start "mezrin" from systemd's own search path.
install(FILES ${PROJECT_SOURCE_DIR}/dist/systemd/mezrin@.service DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/dist/systemd/user/mezrin.service DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mezrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Mezrin maintainers <maintainers@users.noreply.c-seed-fa7e7825.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game for an interactive installation, tracked or at home")
set(CPACK_PACKAGE_DESCRIPTION
    "A little man in a building of machines, a ship among rocks building a star gate: steered by a tracker over OSC in the installation, by keys, mouse, joystick or gamepad at home. With its data pack.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The run-time libraries the game and the data tool link, as dpkg-shlibdeps
# finds them (SDL, mpg123, libjpeg, libpng, freetype, lame, cpp-httplib for the
# status page, the C++ runtime).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
