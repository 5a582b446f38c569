# SPDX-License-Identifier: MIT
# Run at the start of an install: writes down, deepest first, which of the
# directories that the install fills do not exist yet, for `make uninstall`.
# What an earlier install over the same tree made stays on the list.
cmake_policy(SET CMP0057 NEW)
set(made)
if(EXISTS "${ZELVARIN_MADE_DIRS_FILE}")
  file(STRINGS "${ZELVARIN_MADE_DIRS_FILE}" made)
endif()
foreach(d share/zelvarin share/doc/zelvarin share/doc share/metainfo
          share/man/fi/man1 share/man/fi share/man/sv/man1 share/man/sv share/man/man1 share/man
          share/applications share/icons/hicolor/scalable/apps share/icons/hicolor/scalable
          share/icons/hicolor share/icons share bin)
  # With DESTDIR: a staged tree is another tree.
  set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${d}")
  if(NOT EXISTS "${dir}" AND NOT dir IN_LIST made)
    list(APPEND made "${dir}")
  endif()
endforeach()
list(JOIN made "\n" text)
file(WRITE "${ZELVARIN_MADE_DIRS_FILE}" "${text}\n")
