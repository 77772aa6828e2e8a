# Installing Tarvelo and packaging it.
#
# `cmake --install` gives the system layout: both programs in bin/, the menu entry and the
# icon in the hicolor sizes, the sample department as read-only data in
# share/tarvelo/ejemplo (the window program offers to copy it when it finds no lists), the
# clerk's guide in share/tarvelo/guia (its pages and pictures; «Ayuda» opens it).
# CPack makes from the same build a .deb of that layout and a portable .tar.gz: one folder
# with the two programs, the guide in guia/ and the sample lists beside them, so that
# unpacked anywhere it works on its own folder, as a copy of the programs kept beside a
# department's lists always has.
include(GNUInstallDirs)

set(tarvelo_programs tarvelo-cli)
if(TARGET tarvelo)
  list(PREPEND tarvelo_programs tarvelo)
endif()

install(TARGETS ${tarvelo_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT system)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/tarvelo/ejemplo"
  COMPONENT system
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tarvelo" COMPONENT system)
# The guide's pages and pictures (scripts/package_windows.sh takes the same for guia\).
set(tarvelo_guide_files PATTERN "*.html" PATTERN "*.png")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/guia/"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/tarvelo/guia"
  COMPONENT system
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  FILES_MATCHING ${tarvelo_guide_files})

# The maintainer the packages, their changelog and their copyright file name.
set(TARVELO_MAINTAINER "Tarvelo <tarvelo@tarvelo.org>" CACHE STRING "Maintainer named in the packages")
if(UNIX AND NOT APPLE)
  # Debian's layout: the copyright file (machine-readable), the changelog and the manual
  # pages (in Spanish, as the programs speak), these two gzipped as Debian does it
  # (-9n: smallest, no time stamp, so the same sources give the same bytes); the lintian
  # overrides, each with its reason.
  set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/tarvelo")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${PROJECT_BINARY_DIR}/packaging/copyright" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
  set(gzipped "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
    COMMAND gzip -9n -c "${PROJECT_BINARY_DIR}/packaging/changelog" > "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
    DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog" VERBATIM)
  foreach(program IN LISTS tarvelo_programs)
    add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/${program}.1.gz"
      COMMAND gzip -9n -c "${PROJECT_SOURCE_DIR}/docs/man/${program}.1" > "${PROJECT_BINARY_DIR}/packaging/${program}.1.gz"
      DEPENDS "${PROJECT_SOURCE_DIR}/docs/man/${program}.1" VERBATIM)
    list(APPEND gzipped "${PROJECT_BINARY_DIR}/packaging/${program}.1.gz")
    install(FILES "${PROJECT_BINARY_DIR}/packaging/${program}.1.gz"
      DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT system)
  endforeach()
  add_custom_target(tarvelo_package_docs ALL DEPENDS ${gzipped})
  install(FILES "${PROJECT_BINARY_DIR}/packaging/copyright" "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
    DESTINATION "${doc_dir}" COMPONENT system)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME tarvelo COMPONENT system)
endif()
if(TARGET tarvelo AND UNIX AND NOT APPLE)
  install(FILES "${PROJECT_SOURCE_DIR}/app/resources/tarvelo.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT system)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES "${PROJECT_SOURCE_DIR}/app/resources/tarvelo-${size}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      RENAME tarvelo.png COMPONENT system)
  endforeach()
  install(FILES "${PROJECT_SOURCE_DIR}/app/resources/tarvelo.svg"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT system)
endif()

# The portable folder, only for the archive (a plain `cmake --install` leaves it out).
install(TARGETS ${tarvelo_programs} RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
# What the folder needs (Qt 6, the windows' typeface) and which files are the department's.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/leeme.txt" DESTINATION . RENAME "LÉAME.txt" COMPONENT portable
  EXCLUDE_FROM_ALL)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/guia/" DESTINATION guia COMPONENT portable EXCLUDE_FROM_ALL
  FILES_MATCHING ${tarvelo_guide_files})

set(CPACK_PACKAGE_NAME "tarvelo")
set(CPACK_PACKAGE_VENDOR "Tarvelo")
set(CPACK_PACKAGE_CONTACT "${TARVELO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Distribución de los docentes de un departamento entre sus materias")
# Lines of at most 80 characters, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Tarvelo registra los turnos y las preferencias de cada docente y reparte los\n"
  "turnos entre las materias resolviendo un problema de flujo de costo mínimo.\n"
  "Incluye la ventana (tarvelo) y la línea de órdenes (tarvelo-cli).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarvelo")
set(CPACK_PACKAGE_FILE_NAME "tarvelo-${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR "DEB;TGZ")
else()
  set(CPACK_GENERATOR "ZIP")  # the portable folder alone
endif()
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingPerGenerator.cmake")
# Same sources, same bytes: the files' times are SOURCE_DATE_EPOCH's (cmake/Reproducible.cmake).
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackagingSameBytes.cmake")

# .deb: the system layout; libraries found by dpkg-shlibdeps (Qt 6 Widgets, Gui, Core and the
# C++ runtime), plus the Qt platform plugins, without which no window can open.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_NAME "tarvelo")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Liberation's metrics (app/look.cpp): with another typeface
# their labels wrap.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# .tar.gz: the portable folder (cmake/PackagingPerGenerator.cmake names it).
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

include(CPack)

if(TARVELO_BUILD_TESTS AND TARVELO_TEST_INSTALL AND TARGET tarvelo AND UNIX)
  add_test(NAME installed_programs
    COMMAND bash "${PROJECT_SOURCE_DIR}/packaging/install_test.sh" "${PROJECT_BINARY_DIR}"
            "$<TARGET_FILE:tarvelo>" "$<TARGET_FILE:tarvelo-cli>" "${PROJECT_SOURCE_DIR}")
  set_tests_properties(installed_programs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK x_server
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/app/tests/lsan_suppressions.txt:print_suppressions=0")
endif()
