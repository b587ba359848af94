# The Debian package of the program, built by cpack -G DEB from what
# cmake --install puts in place. Its dependencies are read from the binaries;
# the X11 platform plugin comes with the toolkit's GUI library.
set(CPACK_PACKAGE_NAME monformulaire)
set(CPACK_PACKAGE_VENDOR "The Mon Formulaire developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill, save and load a grid of 3 x 50 text cells")
set(CPACK_PACKAGE_DESCRIPTION
    "A window with one grid of text cells and five buttons: fill the cells with\n\
random numbers, write them to griddata.csv, save the table to Grille.XML and\n\
load it back from Classeur1.csv.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A stripped program also loses the compilers' version strings, as Debian's
# own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/monformulaire\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Mon Formulaire developers <maintainers@users.noreply.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's own strings in French, and its Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
