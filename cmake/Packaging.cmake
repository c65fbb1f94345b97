# The Debian package: `cpack -G DEB` in the build folder after building. A
# package for Debian is built with -DSORVIDA_SYSTEM_FONTS=ON (see
# scripts/package-deb.sh): the fonts then come from Debian's font packages.
set(CPACK_PACKAGE_NAME "sorvida")
set(CPACK_PACKAGE_VENDOR "Sorvida")
set(CPACK_PACKAGE_CONTACT "Sorvida Developers <${SORVIDA_SUPPORT_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns a handful of photos into a short beat-synced video")
# Debian's form: CPack puts the summary first, then the long text with its
# own line breaks (under 80 columns), indented, blank lines marked with " .".
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Shared libraries are found by dpkg-shlibdeps; the QML modules are loaded at
# run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-dialogs, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qtcore, qml6-module-qt-labs-folderlistmodel")
if(SORVIDA_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-inter, fonts-dancingscript, fonts-noto-core")
else()
  message(STATUS "A package from this build carries its own copies of Debian's fonts; "
                 "scripts/package-deb.sh builds one that depends on them")
endif()
include(CPack)
