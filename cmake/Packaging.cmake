# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages: `cpack -G DEB` in the build folder after building
# makes two from one build. `sorvida` holds the programs and what belongs to
# them (desktop entry, metainfo, manual pages, completions) and is built per
# architecture; `sorvida-data` holds what is the same everywhere (the songs,
# the fonts where bundled, the icons), once for all architectures. The first
# depends on the same version of the second, since the programs read the
# song catalogue that version ships. A package for Debian is built with
# -DSORVIDA_SYSTEM_FONTS=ON (see scripts/package-deb.sh): the fonts then come
# from Debian's font packages.
set(CPACK_PACKAGE_NAME "sorvida")
set(CPACK_PACKAGE_VENDOR "Sorvida")
set(CPACK_PACKAGE_CONTACT "Sorvida Developers <${SORVIDA_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE "sorvida")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/sorvida/sorvida")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's form of a description: CPack puts the summary first, then the long
# text with its own line breaks (under 80 columns), indented, blank lines
# marked with " .".
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt _sorvida_description)
file(READ ${PROJECT_SOURCE_DIR}/packaging/description-data.txt _sorvida_data_description)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME "sorvida")
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "turns a handful of photos into a short beat-synced video\n${_sorvida_description}")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
# Shared libraries are found by dpkg-shlibdeps; the QML modules are loaded at
# run time, so they are named here.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS
  "sorvida-data (= ${PROJECT_VERSION}), qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-dialogs, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qtcore, qml6-module-qt-labs-folderlistmodel")
if(SORVIDA_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS ", fonts-inter, fonts-dancingscript, fonts-noto-core")
else()
  message(STATUS "A package from this build carries its own copies of Debian's fonts; "
                 "scripts/package-deb.sh builds one that depends on them")
endif()
# Without Qt's Wayland plugin a Wayland session runs the app through
# XWayland; without the CJK and colour emoji fonts those characters in a
# video's words are drawn as boxes. Both still work, so these are
# recommended, not required.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-cjk, fonts-noto-color-emoji")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME "sorvida-data")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_DATA_DESCRIPTION
    "songs and icons for Sorvida, the beat-synced photo video maker\n${_sorvida_data_description}")
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "")
include(CPack)
