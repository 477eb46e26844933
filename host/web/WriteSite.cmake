# Finishes the site folder after the program and the packages are built: the page, its
# manifest and icons, and the service worker, whose version is a digest of the program and
# the packages (a new build caches anew, an unchanged one keeps its cache); beside each text
# file its .gz, for a server that hands those to browsers accepting gzip (the packages, mostly
# compressed pictures and sounds, gain too little).
#   cmake -DSOURCE=host/web -DSITE=build-web/site -DPYTHON=python3 -P WriteSite.cmake
set(digests "")
foreach(file gamepack.js gamepack.wasm gamepack.data gamepack-games.js gamepack-games.data)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
foreach(file index.html manifest.webmanifest sw.js.in)
  file(SHA256 ${SOURCE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 GAMEPACK_WEB_VERSION)
file(SIZE ${SITE}/gamepack.data GAMEPACK_WEB_START_SIZE)
file(SIZE ${SITE}/gamepack-games.data GAMEPACK_WEB_GAMES_SIZE)
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
configure_file(${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
execute_process(COMMAND ${PYTHON} ${SOURCE}/draw_icons.py ${SITE} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "the page's icons could not be drawn")
endif()
foreach(file gamepack.js gamepack.wasm gamepack-games.js index.html sw.js manifest.webmanifest)
  file(ARCHIVE_CREATE OUTPUT ${SITE}/${file}.gz PATHS ${SITE}/${file} FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
endforeach()
