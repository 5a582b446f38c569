# SPDX-License-Identifier: MIT
# Install rules, which the Debian package (debian/) uses too. The executable
# lives with its data in lib/zelvarin, because it finds the data through
# /proc/self/exe; bin/ only holds a relative link to it, so the tree can be
# moved or staged in DESTDIR.
set(ZELVARIN_PKGDIR lib/zelvarin)
# The Debian package carries the licence in its copyright file instead.
option(ZELVARIN_INSTALL_LICENSE "Install LICENSE in share/doc/zelvarin" ON)

install(TARGETS zelvarin RUNTIME DESTINATION ${ZELVARIN_PKGDIR} COMPONENT runtime)
# A name of the project's own in bin/; the build keeps calling it sinetoi.
install(PROGRAMS $<TARGET_FILE:sinetoi> DESTINATION bin RENAME zelvarin-sinetoi COMPONENT runtime)

# Every file that the data target seals lands beside the executable.
set(zelvarin_sealed_files)
foreach(src ${ZELVARIN_DATA})
  get_filename_component(name ${src} NAME)
  list(APPEND zelvarin_sealed_files ${CMAKE_BINARY_DIR}/${name})
endforeach()
install(FILES ${zelvarin_sealed_files} DESTINATION ${ZELVARIN_PKGDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ COMPONENT runtime)

# A link made in the build tree installs as a link and so appears in
# install_manifest.txt, which is what uninstall works from.
set(zelvarin_link_dir ${CMAKE_BINARY_DIR}/install-link)
file(MAKE_DIRECTORY ${zelvarin_link_dir})
file(CREATE_LINK ../${ZELVARIN_PKGDIR}/zelvarin ${zelvarin_link_dir}/zelvarin SYMBOLIC)
install(FILES ${zelvarin_link_dir}/zelvarin DESTINATION bin COMPONENT runtime)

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
if(ZELVARIN_INSTALL_LICENSE)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/zelvarin COMPONENT runtime)
endif()

if(ZELVARIN_TESTS)
  foreach(t layout run)
    add_test(NAME install.${t}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_${t}.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(install.${t} PROPERTIES TIMEOUT 120 LABELS install)
  endforeach()
endif()
