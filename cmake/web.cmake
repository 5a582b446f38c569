# SPDX-License-Identifier: MIT
# The site: the program compiled to WebAssembly with the sealed banks and
# guides it loads from /zelvarin, and the page (web/) around it, in site/.
set(ZELVARIN_SEALED_DIR "" CACHE PATH "Folder with the sealed data files (a native build)")
set(ZELVARIN_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
    CACHE FILEPATH "The monospace font the site ships")
if(NOT ZELVARIN_SEALED_DIR)
  message(FATAL_ERROR "ZELVARIN_SEALED_DIR must name a native build's folder of sealed data files")
endif()

set(site ${CMAKE_BINARY_DIR}/site)
file(GLOB ZELVARIN_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(preload)
set(sealed_files)
foreach(src ${ZELVARIN_DATA})
  get_filename_component(name ${src} NAME)
  list(APPEND preload "SHELL:--preload-file ${ZELVARIN_SEALED_DIR}/${name}@/zelvarin/${name}")
  list(APPEND sealed_files ${ZELVARIN_SEALED_DIR}/${name})
endforeach()

set_target_properties(zelvarin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
target_link_options(zelvarin PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sMODULARIZE=1 -sEXPORT_NAME=createZelvarin
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_zel_web_key','_zel_web_key_buffer']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','ccall','stringToUTF8','addRunDependency','removeRunDependency']"
  ${preload})
set_property(TARGET zelvarin APPEND PROPERTY LINK_DEPENDS ${sealed_files})

# The page's files; the version goes into those that name it.
set(ZELVARIN_WEB_FILES style.css zelvarin-page.js icon.svg)
set(page_outputs)
foreach(f ${ZELVARIN_WEB_FILES})
  add_custom_command(OUTPUT ${site}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${site}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
  list(APPEND page_outputs ${site}/${f})
endforeach()
foreach(f index.html sw.js manifest.webmanifest)
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${site}/${f} @ONLY)
endforeach()
add_custom_command(OUTPUT ${site}/DejaVuSansMono.ttf ${site}/LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy ${ZELVARIN_WEB_FONT} ${site}/DejaVuSansMono.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${site}/LICENSE
  DEPENDS ${ZELVARIN_WEB_FONT} ${CMAKE_SOURCE_DIR}/LICENSE)
add_custom_target(site ALL DEPENDS ${page_outputs} ${site}/DejaVuSansMono.ttf ${site}/LICENSE zelvarin)
