# What `cmake --install` puts where (GNUInstallDirs), and the Debian package
# that tools/package makes of it.

install(TARGETS tolma-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tolma_map_io tolma_hamlib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tolma)
install(FILES tolma.dat fax-schedule.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/tolma)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages go compressed, as man-db and Debian expect them.
set(man_pages tolma-cli)
if(TOLMA_BUILD_DESKTOP)
  list(APPEND man_pages tolma)
endif()
foreach(page ${man_pages})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1
          ${compressed}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(tolma_man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TOLMA_BUILD_DESKTOP)
  install(TARGETS tolma RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The menu entry and icon come from the texts the registration writes.
  add_executable(tolma_desktop_files tools/desktop_files.cpp)
  target_link_libraries(tolma_desktop_files PRIVATE tolma_registration)
  tolma_options(tolma_desktop_files)
  set(desktop_entry ${CMAKE_BINARY_DIR}/share/applications/tolma.desktop)
  set(desktop_icon ${CMAKE_BINARY_DIR}/share/icons/tolma.svg)
  add_custom_command(OUTPUT ${desktop_entry} ${desktop_icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/applications
          ${CMAKE_BINARY_DIR}/share/icons
      COMMAND tolma_desktop_files ${desktop_entry} ${desktop_icon}
      DEPENDS tolma_desktop_files VERBATIM)
  add_custom_target(tolma_desktop_entry ALL DEPENDS ${desktop_entry} ${desktop_icon})
  install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolma)
set(CPACK_PACKAGE_VENDOR "the Tolma developers")
set(CPACK_PACKAGE_CONTACT "the Tolma developers <tolma@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather satellite (APT) and weather fax decoder")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tolma turns the audio of weather satellites into pictures: the APT signal of\n"
    "polar-orbiting satellites and analog weather fax, from WAV recordings or live\n"
    "from the sound card, also unattended. tolma is the desktop program, tolma-cli\n"
    "the same decoder for scripts and headless stations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
