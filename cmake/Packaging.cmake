# SPDX-FileCopyrightText: 2026 Ombrel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages: `cpack -G DEB` in the build folder (scripts/package does it) makes "ombrel"
# (the application, ombrel-cli, the menu entry, the icons) and, when it is built, "ombrel-devserver"
# (the backend on one machine, which brings PostgreSQL). Their dependencies are read from the
# installed programs by dpkg-shlibdeps, plus the QML modules that are loaded at run time and so
# appear in no binary's needs.
set(CPACK_PACKAGE_NAME ombrel)
set(CPACK_PACKAGE_VENDOR "The Ombrel developers")
set(CPACK_PACKAGE_CONTACT "The Ombrel developers <ombrel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Markdown notes in plain files, with tags, search and sync")
set(CPACK_PACKAGE_HOMEPAGE_URL ${OMBREL_PROJECT_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app)
if(OMBREL_BUILD_DEVSERVER)
  list(APPEND CPACK_COMPONENTS_ALL devserver)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_APP_PACKAGE_NAME ombrel)
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_NAME ombrel-devserver)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Markdown notes in plain files, with tags, search and sync\n\
 Ombrel keeps every note as one Markdown file with a small front matter in a\n\
 data folder that any editor can open. Notes have tags, favourites, attached\n\
 images, a trash and a scored search; the data folder can be shared between\n\
 devices with git or with live cloud sync. The interface is in Swedish.")
set(CPACK_COMPONENT_DEVSERVER_DESCRIPTION
    "The Ombrel backend on one machine\n\
 ombrel-devserver speaks the backend's protocol for sign-in, the notes table,\n\
 stored images and live changes over a PostgreSQL of its own, on loopback only,\n\
 for trying cloud sync without a hosted project.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-dialogs, \
qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, \
qml6-module-qt5compat-graphicaleffects, qml6-module-qtqml, qml6-module-qtqml-models, \
qml6-module-qt-labs-platform, qml6-module-qt-labs-settings, qml6-module-qtcore")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "git, qt6-gtk-platformtheme, gnome-keyring")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_DEPENDS "postgresql-15")
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_SECTION devel)

include(CPack)
