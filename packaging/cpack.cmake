# CPack settings: a Debian package of the Linux install, a zip of the
# Windows one. Included from cmake/install.cmake after the install rules.
#
#   make package            build-package/nodvarel_<version>_<arch>.deb
#   make package-windows    build-windows/nodvarel_<version>_win64.zip

set(CPACK_PACKAGE_NAME nodvarel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "nodvarel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "minimum spanning and multicast trees of wide-area networks")
set(CPACK_STRIP_FILES TRUE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nodvarel_${PROJECT_VERSION}_win64)
  # The zip unpacks into one folder of that name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  include(CPack)
  return()
endif()

execute_process(COMMAND dpkg --print-architecture
  OUTPUT_VARIABLE package_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT package_architecture)
  set(package_architecture amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME nodvarel_${PROJECT_VERSION}_${package_architecture})
set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${package_architecture})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NODVAREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the window's "Arial" is matched by
# fontconfig to Liberation Sans, which only a font package brings.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The extended description: paragraphs separated by an empty line, each line
# within the 80 columns that package tools show.
set(package_description
  "nodvarel reads the topology of a wide-area network (a weight matrix, a"
  "GML file of the Internet Topology Zoo or a weighted edge list), computes"
  "its minimum spanning tree with Kruskal's algorithm and three multicast"
  "trees for random groups of 6 to 11 nodes, writes each tree to a text"
  "report and shows all four side by side in one window, over a map of the"
  "network."
  ""
  "nodvarel-snapshot draws the same picture into a PNG or SVG file without"
  "a window.")
if(TARGET nodvarel-study)
  list(APPEND package_description
    "nodvarel-study compares the multicast tree with shortest-path"
    "and Steiner trees over thousands of groups, as a table, CSV and a plot.")
endif()
list(APPEND package_description
  ""
  "Example networks come with it, and the desktop menu entry opens the"
  "bundled 14-node network.")
list(JOIN package_description "\n" CPACK_PACKAGE_DESCRIPTION)

include(CPack)
