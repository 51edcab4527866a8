# Install rules (`cmake --install build --prefix /usr/local`, DESTDIR honoured)
# and the Debian package (`cpack -G DEB`, see scripts/package.sh): the
# executable, the desktop entry with its icons, AppStream metainfo, the MIME
# types of session files, the manual page and bash completion.
set(FERROLUNE_APP_ID io.github.orvanto.Ferrolune)
set(FERROLUNE_HOMEPAGE "https://github.com/orvanto/ferrolune" CACHE STRING "Project home page")
set(FERROLUNE_MAINTAINER "Ferrolune maintainers <maintainers@ferrolune.example>" CACHE STRING "Debian package maintainer")
include(GNUInstallDirs)
# Debian names the doc folder after the package, not the project.
set(FERROLUNE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ferrolune)

set(dist ${PROJECT_SOURCE_DIR}/dist)
set(data ${CMAKE_INSTALL_DATADIR})

install(TARGETS ferrolune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A build without windows gets no menu entry to start one.
if(FERROLUNE_UI AND TARGET ui)
  install(FILES ${dist}/${FERROLUNE_APP_ID}.desktop DESTINATION ${data}/applications)
  install(FILES ${dist}/${FERROLUNE_APP_ID}.metainfo.xml DESTINATION ${data}/metainfo)
  install(FILES ${dist}/${FERROLUNE_APP_ID}.mime.xml DESTINATION ${data}/mime/packages RENAME ${FERROLUNE_APP_ID}.xml)
  install(FILES ${dist}/icons/${FERROLUNE_APP_ID}.svg DESTINATION ${data}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${dist}/icons/${size}x${size}/${FERROLUNE_APP_ID}.png
            DESTINATION ${data}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(FILES ${dist}/ferrolune.bash-completion DESTINATION ${data}/bash-completion/completions RENAME ferrolune)

# Compressed without a time stamp, so that the same sources give the same package.
set(man_gz ${PROJECT_BINARY_DIR}/dist/ferrolune.1.gz)
set(changelog_gz ${PROJECT_BINARY_DIR}/dist/changelog.gz)
add_custom_command(
  OUTPUT ${man_gz} ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
  COMMAND gzip -9nc ${dist}/ferrolune.1 > ${man_gz}
  COMMAND gzip -9nc ${dist}/changelog > ${changelog_gz}
  DEPENDS ${dist}/ferrolune.1 ${dist}/changelog
  VERBATIM)
add_custom_target(ferrolune_docs ALL DEPENDS ${man_gz} ${changelog_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${changelog_gz} ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${FERROLUNE_DOCDIR})

# A direct install (no DESTDIR, as a package build has) tells the desktop at
# once; a Debian package leaves it to the triggers of the tools.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${CMAKE_INSTALL_PREFIX}/share")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
      execute_process(COMMAND ${update_mime} "${share}/mime")
    endif()
    if(update_desktop)
      execute_process(COMMAND ${update_desktop} -q "${share}/applications")
    endif()
    if(update_icons AND EXISTS "${share}/icons/hicolor/index.theme")
      execute_process(COMMAND ${update_icons} -q -t "${share}/icons/hicolor")
    endif()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrolune)
set(CPACK_PACKAGE_VENDOR Orvanto)
set(CPACK_PACKAGE_CONTACT "${FERROLUNE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "import JSON data into SQLite tables")
set(CPACK_PACKAGE_DESCRIPTION "\
Ferrolune imports JSON into tables of an SQLite database: a whole document,
JSON Lines, objects one after another, a folder of files or a download from
an http(s) URL, compressed with gzip or Zstandard or not.
.
The window application logs on to an SQLite database file, runs an import
wizard (pick the node that holds the records, map the fields to the columns
of an existing or a new table, append, replace, update or upsert), browses
the database and runs SQL in an editor.
.
From the command line one command imports a file, and saved sessions run
unattended from shell scripts or scheduled jobs, with a log file and an exit
status that says whether every record was written.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FERROLUNE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${FERROLUNE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt draws no window without its platform plugins; the rest is what the binary links.
if(FERROLUNE_UI AND TARGET ui)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils, cron")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
