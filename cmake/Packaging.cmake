# The Debian package: `cpack -G DEB` in the build folder after building.
set(CPACK_PACKAGE_NAME "sorvida")
set(CPACK_PACKAGE_VENDOR "Sorvida")
set(CPACK_PACKAGE_CONTACT "${SORVIDA_SUPPORT_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns a handful of photos into a short, beat-synced video")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick photos, a style, music and where the video will be posted; Sorvida renders an MP4 whose cuts fall on the beat. Everything happens on your machine.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shared libraries are found by dpkg-shlibdeps; the QML modules and the media
# back end are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-dialogs, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qtmultimedia, qml6-module-qtcore, qml6-module-qt-labs-folderlistmodel, gstreamer1.0-libav, gstreamer1.0-plugins-good, gstreamer1.0-plugins-base")
include(CPack)
