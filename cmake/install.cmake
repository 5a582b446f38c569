# Install rules and the Debian package. The executable lives with its data in
# lib/zelvarin, because it finds the data through /proc/self/exe; bin/ only
# holds a relative link to it, so the tree can be moved or staged in DESTDIR.
set(ZELVARIN_PKGDIR lib/zelvarin)

install(TARGETS zelvarin RUNTIME DESTINATION ${ZELVARIN_PKGDIR} COMPONENT runtime)
install(TARGETS sinetoi RUNTIME DESTINATION bin COMPONENT runtime)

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
foreach(page IN ITEMS zelvarin.1 sinetoi.1 fi/zelvarin.1 sv/zelvarin.1)
  set(src ${CMAKE_SOURCE_DIR}/man/${page})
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

# The Debian package: one package of the runtime component, its library
# dependencies worked out by dpkg-shlibdeps from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelvarin developers <zelvarin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "bilingual trainer for the written radio-amateur examination")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A keyboard-only text-mode program in Finnish and Swedish for practising
the statements of the modules K, T1 and T2 of the radio-amateur
examination, taking exams that are scored and graded, and printing exam
series on paper for examiners. It runs in any UTF-8 terminal of at least
80 x 25 characters.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing goes to lp unless ZELVARIN_PRN names another command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};zelvarin;runtime;/")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)

if(ZELVARIN_TESTS)
  foreach(t layout run)
    add_test(NAME install.${t}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_${t}.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(install.${t} PROPERTIES TIMEOUT 120 LABELS install)
  endforeach()
endif()
