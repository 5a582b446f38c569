# SPDX-License-Identifier: MIT
# Install rules, which the Debian package (debian/) uses too. The program goes
# to bin/, its sealed data files to share/zelvarin, where the program finds
# them relative to its own directory (so a staged or moved tree works) or at
# the configured prefix.
# The Debian package carries the licence in its copyright file instead.
option(ZELVARIN_INSTALL_LICENSE "Install LICENSE in share/doc/zelvarin" ON)

# The directories an install may have to make, deepest first: the ones that
# do not exist yet are written down at the start of the install, so that
# `make uninstall` removes those it made (when they are empty again) and no other.
install(CODE "set(ZELVARIN_MADE_DIRS_FILE \"${CMAKE_BINARY_DIR}/install_made_dirs.txt\")"
        COMPONENT runtime)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/record_made_dirs.cmake COMPONENT runtime)

install(TARGETS zelvarin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# A name of the project's own in bin/; the build keeps calling it sinetoi.
install(PROGRAMS $<TARGET_FILE:sinetoi> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zelvarin-sinetoi
        COMPONENT runtime)

# Every file that the data target seals.
set(zelvarin_sealed_files)
foreach(src ${ZELVARIN_DATA})
  get_filename_component(name ${src} NAME)
  list(APPEND zelvarin_sealed_files ${CMAKE_BINARY_DIR}/${name})
endforeach()
install(FILES ${zelvarin_sealed_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvarin
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ COMPONENT runtime)

# Manual pages, compressed as Debian wants them; the translations go under
# their language's directory, where man finds them from the locale.
set(zelvarin_man_outputs)
# sinetoi.1 is the page of the tool installed as zelvarin-sinetoi.
foreach(page IN ITEMS zelvarin.1 zelvarin-sinetoi.1 fi/zelvarin.1 sv/zelvarin.1)
  string(REPLACE zelvarin-sinetoi.1 sinetoi.1 src ${CMAKE_SOURCE_DIR}/man/${page})
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${src} ${out}
    DEPENDS ${src}
    COMMENT "Compressing manual page ${page}"
    VERBATIM)
  list(APPEND zelvarin_man_outputs ${out})
  get_filename_component(lang_dir ${page} DIRECTORY)
  if(lang_dir)
    set(dest share/man/${lang_dir}/man1)
  else()
    set(dest share/man/man1)
  endif()
  install(FILES ${out} DESTINATION ${dest} COMPONENT runtime)
endforeach()
add_custom_target(manpages ALL DEPENDS ${zelvarin_man_outputs})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelvarin.desktop
        DESTINATION share/applications COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelvarin.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT runtime)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fi.zelvarin.zelvarin.metainfo.xml
        DESTINATION share/metainfo COMPONENT runtime)
if(ZELVARIN_INSTALL_LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/zelvarin COMPONENT runtime)
endif()

if(ZELVARIN_TESTS)
  foreach(t layout run)
    add_test(NAME install.${t}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_${t}.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    # Both install from the one build tree, whose manifests they share.
    set_tests_properties(install.${t} PROPERTIES TIMEOUT 120 LABELS install RESOURCE_LOCK install_manifest)
  endforeach()
endif()
