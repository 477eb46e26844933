# The outside libraries of the browser build. Emscripten's ports are downloaded at build time,
# which this build does not rely on: the web has only what emscripten itself provides (html5,
# WebGL, fetch, IndexedDB), Debian's header-only libraries and the sources in third_party/.
# The targets carry the desktop's names so that the modules link the same way on both.

# Debian's header folders hold the host's C library too: only the wanted libraries are seen.
set(web_include_dir ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include_dir})
foreach(library rapidjson stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "the web build needs /usr/include/${library} (Debian rapidjson-dev, libstb-dev)")
  endif()
  file(CREATE_LINK /usr/include/${library} ${web_include_dir}/${library} SYMBOLIC)
endforeach()

add_library(PkgConfig::RAPIDJSON INTERFACE IMPORTED)
target_include_directories(PkgConfig::RAPIDJSON INTERFACE ${web_include_dir})

add_library(web_stb INTERFACE)
target_include_directories(web_stb INTERFACE ${web_include_dir})

# Debian ships pugixml as a native library only; its source (the same release) is compiled here.
add_library(web_pugixml STATIC ${PROJECT_SOURCE_DIR}/third_party/pugixml/pugixml.cpp)
target_include_directories(web_pugixml SYSTEM PUBLIC ${PROJECT_SOURCE_DIR}/third_party/pugixml)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE web_pugixml)

# One thread: the browser's main loop runs everything (threads would need cross-origin
# isolation from every server that serves the page).
add_library(Threads::Threads INTERFACE IMPORTED)

# Floating-point std::from_chars and std::to_chars, which this emscripten's C++ library lacks.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/third_party/compat/FloatCharconv.h>")

# Clang's notes on the app's forward declarations and the JSON library's operators; the
# desktop's compiler does not make them.
add_compile_options(-Wno-mismatched-tags -Wno-ambiguous-reversed-operator)
