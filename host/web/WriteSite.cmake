# Finishes the site folder after the program and the packages are built: the page, its
# manifest and icons, and the service worker, whose version is a digest of the program and
# the packages (a new build caches anew, an unchanged one keeps its cache); beside each text
# file its .gz, for a server that hands those to browsers accepting gzip (the packages, mostly
# compressed pictures and sounds, gain too little). Files of an earlier build that this one
# does not make are removed, so the site holds only what the page needs.
#   cmake -DSOURCE=host/web -DSITE=build-web/site -DGAMES=game3_0_en,... -DPYTHON=python3
#         -P WriteSite.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
string(REPLACE "," ";" games "${GAMES}")
set(packages gamepack.data gamepack-common.data)
set(loaders gamepack-common.js)
set(folders_json "")
foreach(game ${games})
  list(APPEND packages gamepack-${game}.data)
  list(APPEND loaders gamepack-${game}.js)
  string(APPEND folders_json "\"${game}\",")
endforeach()
string(REGEX REPLACE ",$" "" folders_json "${folders_json}")
set(GAMEPACK_WEB_GAMES "[${folders_json}]")

set(digests "")
set(sizes_json "")
set(package_files_json "")
foreach(file gamepack.js gamepack.wasm ${packages} ${loaders})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
foreach(file ${packages})
  file(SIZE ${SITE}/${file} size)
  string(APPEND sizes_json "\"${file}\": ${size},")
endforeach()
foreach(file ${packages} ${loaders})
  string(APPEND package_files_json "'${file}',")
endforeach()
string(REGEX REPLACE ",$" "" sizes_json "${sizes_json}")
string(REGEX REPLACE ",$" "" package_files_json "${package_files_json}")
set(GAMEPACK_WEB_SIZES "{${sizes_json}}")
set(GAMEPACK_WEB_PACKAGE_FILES "[${package_files_json}]")
foreach(file index.html manifest.webmanifest sw.js.in)
  file(SHA256 ${SOURCE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 GAMEPACK_WEB_VERSION)

configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
configure_file(${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
execute_process(COMMAND ${PYTHON} ${SOURCE}/draw_icons.py ${SITE} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "the page's icons could not be drawn")
endif()

set(texts gamepack.js gamepack.wasm ${loaders} index.html sw.js manifest.webmanifest)
foreach(file ${texts})
  file(ARCHIVE_CREATE OUTPUT ${SITE}/${file}.gz PATHS ${SITE}/${file} FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
endforeach()

set(kept ${texts} ${packages} icon-192.png icon-512.png)
list(TRANSFORM texts APPEND .gz OUTPUT_VARIABLE zipped)
list(APPEND kept ${zipped})
file(GLOB present RELATIVE ${SITE} ${SITE}/*)
foreach(file ${present})
  if(NOT file IN_LIST kept)
    file(REMOVE_RECURSE ${SITE}/${file})
  endif()
endforeach()
