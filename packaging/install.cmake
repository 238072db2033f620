# The installed game, under any prefix (cmake --install build --prefix P) and in the Debian
# package (scripts/package.sh): the program in games/ (or bin/), its resources in
# share/games/hillwreck/, found from the program's own folder, and the desktop's files.
include(GNUInstallDirs)
option(HILLWRECK_INSTALL_GAMES "Install the program in games/ as Debian's games are (OFF: in bin/)" ON)

# The date of the release that project(VERSION) names: the AppStream release, the man page and
# the package's changelog carry both.
set(HILLWRECK_RELEASE_DATE 2027-01-03)
# The desktop entry's and the AppStream file's name; Wayland's app id of the window.
set(HILLWRECK_DESKTOP_ID org.hillwreck.Hillwreck)
# X11's WM_CLASS of the window, which the desktop entry's StartupWMClass names.
set(HILLWRECK_WM_CLASS hillwreck)
set(HILLWRECK_HOMEPAGE "https://hillwreck.example/")
# Where the repository's files are served: a screenshot's address is this and its path.
set(HILLWRECK_SOURCE_URL "https://hillwreck.example/source/raw/main")
set(HILLWRECK_MAINTAINER "The Hillwreck developers <support@hillwreck.example>")

if(HILLWRECK_INSTALL_GAMES)
  set(HILLWRECK_INSTALL_PROGRAMDIR games)
else()
  set(HILLWRECK_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_BINDIR})
endif()
set(HILLWRECK_INSTALL_RESOURCEDIR ${CMAKE_INSTALL_DATADIR}/games/hillwreck)
cmake_path(ABSOLUTE_PATH HILLWRECK_INSTALL_PROGRAMDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _program)
cmake_path(ABSOLUTE_PATH HILLWRECK_INSTALL_RESOURCEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _resources)
cmake_path(RELATIVE_PATH _resources BASE_DIRECTORY ${_program} OUTPUT_VARIABLE HILLWRECK_RESOURCES_FROM_PROGRAM)

# The build tree's programs are told apart by their folder: only they may read the checkout.
target_compile_definitions(hillwreck_platform PUBLIC
  HILLWRECK_INSTALLED_RESOURCES="${HILLWRECK_RESOURCES_FROM_PROGRAM}"
  HILLWRECK_BUILD_DIR="$<TARGET_FILE_DIR:hillwreck>"
  HILLWRECK_DESKTOP_ID="${HILLWRECK_DESKTOP_ID}"
  HILLWRECK_WM_CLASS="${HILLWRECK_WM_CLASS}")

set(_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_configured ${CMAKE_BINARY_DIR}/packaging)
configure_file(${_packaging}/${HILLWRECK_DESKTOP_ID}.desktop.in ${_configured}/${HILLWRECK_DESKTOP_ID}.desktop @ONLY)
configure_file(${_packaging}/${HILLWRECK_DESKTOP_ID}.metainfo.xml.in ${_configured}/${HILLWRECK_DESKTOP_ID}.metainfo.xml @ONLY)
configure_file(${_packaging}/hillwreck.6.in ${_configured}/hillwreck.6 @ONLY)
# What scripts/package.sh needs to know of the project, without parsing CMake's cache.
configure_file(${_packaging}/package.env.in ${_configured}/package.env @ONLY)

# Debian's hardening: the loader binds every symbol at start, then makes the table read-only.
target_link_options(hillwreck PRIVATE LINKER:-z,relro,-z,now)
# One component, so that the package holds the game alone whatever a vendored library's own
# build would install beside it.
install(TARGETS hillwreck RUNTIME DESTINATION ${HILLWRECK_INSTALL_PROGRAMDIR} COMPONENT hillwreck)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${HILLWRECK_INSTALL_RESOURCEDIR} COMPONENT hillwreck)
install(FILES ${_configured}/${HILLWRECK_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT hillwreck)
install(FILES ${_configured}/${HILLWRECK_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT hillwreck)
install(DIRECTORY ${_packaging}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT hillwreck)
# The PNGs are drawn from this very SVG (tools/generate.py icons).
install(FILES ${CMAKE_SOURCE_DIR}/resources/sprites/loading/emblem.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME hillwreck.svg COMPONENT hillwreck)
install(FILES ${_configured}/hillwreck.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT hillwreck)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${_packaging}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT hillwreck)
