# The Debian package (scripts/package.sh): what cmake --install puts under /usr, as
# puppy-salon_<version>_<arch>.deb. Included from the top-level list, which CPack needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME puppy-salon)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Puppy Salon developers <games@puppysalon.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PUPPY_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's game: groom a puppy in four little games")
# The long description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION "A game for children from three to six: a puppy is groomed in a hair salon,
a spa, a house clean-up and a dress-up, played by pointing and dragging,
without reading. Photos of the puppy go to the pictures folder; addresses
outside the game open only past a parents' gate.")
# The libraries the program links are found by dpkg-shlibdeps; these it opens only when first needed
# (sound, transfers, the web view's text) and the font it draws that text with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4, libsdl2-ttf-2.0-0, libxml2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
include(CPack)
