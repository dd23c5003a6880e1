# The browser build: the engine, the game and the web host compiled to
# WebAssembly by emscripten. Configured by scripts/build-web:
#
#   emcmake cmake -S . -B build-web -G Ninja -DZINTARA_SQLITE_DIR=... -DZINTARA_NATIVE_RESOURCES=build/Resources
#
# SQLite comes as source (the page cannot link the system's library); the
# assets are the ones a native build generated, packed into zintara.data.
set(ZINTARA_SQLITE_DIR "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h (scripts/fetch-sqlite)")
set(ZINTARA_NATIVE_RESOURCES "" CACHE PATH "A native build's Resources folder, holding iphonehd/")
if(NOT EXISTS "${ZINTARA_SQLITE_DIR}/sqlite3.c")
    message(FATAL_ERROR "ZINTARA_SQLITE_DIR must name a folder with sqlite3.c (scripts/fetch-sqlite)")
endif()
if(NOT EXISTS "${ZINTARA_NATIVE_RESOURCES}/iphonehd")
    message(FATAL_ERROR "ZINTARA_NATIVE_RESOURCES must name a native build's Resources folder")
endif()
if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE MinSizeRel)
endif()

# RapidXML reports errors by throwing; wasm's own exceptions are smaller and
# faster than emscripten's JavaScript ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Only the header folders we use, never all of /usr/include: the system's
# C and C++ headers must not shadow emscripten's.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATHS /usr/include/rapidxml NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
          REQUIRED)
set(ZINTARA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${ZINTARA_WEB_INCLUDE})
if(NOT EXISTS ${ZINTARA_WEB_INCLUDE}/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${ZINTARA_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()

# --- SQLite: one connection, no threads, no extensions, no WAL (the page's
# file system has no shared memory) --------------------------------------------
add_library(zsqlite STATIC ${ZINTARA_SQLITE_DIR}/sqlite3.c)
target_include_directories(zsqlite SYSTEM PUBLIC ${ZINTARA_SQLITE_DIR})
target_compile_definitions(zsqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL
                                           SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(zsqlite PRIVATE -w)

# --- the portable layers, as in the desktop build ------------------------------
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS platform/engine/*.cpp)
add_library(zengine STATIC ${ENGINE_SOURCES})
target_include_directories(zengine PUBLIC platform ${ZINTARA_WEB_INCLUDE})
target_include_directories(zengine SYSTEM PUBLIC ${STB_INCLUDE_DIR} ${RAPIDXML_INCLUDE_DIR})
target_link_libraries(zengine PUBLIC zsqlite)
zintara_flags(zengine)

file(GLOB_RECURSE SOCIAL_SOURCES CONFIGURE_DEPENDS platform/social/*.cpp)
add_library(zsocial STATIC ${SOCIAL_SOURCES})
target_link_libraries(zsocial PUBLIC zengine)
zintara_flags(zsocial)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS Classes/*.cpp)
add_library(zgame STATIC ${GAME_SOURCES})
target_include_directories(zgame PUBLIC Classes)
target_link_libraries(zgame PUBLIC zengine zsocial)
zintara_flags(zgame)

file(GLOB HOST_SOURCES CONFIGURE_DEPENDS platform/host/*.cpp)
add_library(zhost STATIC ${HOST_SOURCES})
target_link_libraries(zhost PUBLIC zgame)
zintara_flags(zhost)

# --- the browser backend and the web program -----------------------------------
file(GLOB_RECURSE WEB_BACKEND_SOURCES CONFIGURE_DEPENDS platform/backend/web/*.cpp)
add_library(zweb STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(zweb PUBLIC zengine)
# Web Audio's JavaScript half goes into every program that links the backend.
target_link_options(zweb INTERFACE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/backend/web/WebAudio.js")
zintara_flags(zweb)

set(ZINTARA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(ZINTARA_GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(WEB_HOST_DIR ${CMAKE_SOURCE_DIR}/platform/host/web)
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS platform/host/web/*.cpp)
add_executable(zintara ${WEB_HOST_SOURCES})
target_link_libraries(zintara PRIVATE zhost zweb)
zintara_flags(zintara)
# emscripten writes zintara.js, zintara.wasm and zintara.data beside each
# other into game/; the pack step below lays out the page from them.
set_target_properties(zintara PROPERTIES OUTPUT_NAME zintara SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                                            ${ZINTARA_GAME_DIR})
target_link_options(zintara PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    "SHELL:--pre-js ${WEB_HOST_DIR}/page/pre.js"
    "SHELL:--preload-file ${ZINTARA_NATIVE_RESOURCES}/iphonehd@/Resources/iphonehd")
# The package is rebuilt when the generated assets change.
set_property(TARGET zintara APPEND PROPERTY LINK_DEPENDS ${ZINTARA_NATIVE_RESOURCES}/manifest.txt
                                                         ${WEB_HOST_DIR}/page/pre.js
                                                         ${CMAKE_SOURCE_DIR}/platform/backend/web/WebAudio.js)

# The page as served: hashed names, the offline copy's list, the icons the
# asset generator drew (Resources/web) and brotli and gzip copies.
find_program(NODE_PROGRAM node REQUIRED)
set(WEB_PAGE_SOURCES)
foreach(file index.html page.js page.css sw.js manifest.webmanifest)
    list(APPEND WEB_PAGE_SOURCES ${WEB_HOST_DIR}/page/${file})
endforeach()
set(WEB_PACK_STAMP ${CMAKE_BINARY_DIR}/web.stamp)
add_custom_command(OUTPUT ${WEB_PACK_STAMP}
    COMMAND ${NODE_PROGRAM} ${WEB_HOST_DIR}/pack.mjs --game ${ZINTARA_GAME_DIR} --page ${WEB_HOST_DIR}/page
            --icons ${ZINTARA_NATIVE_RESOURCES}/web --out ${ZINTARA_WEB_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_PACK_STAMP}
    DEPENDS zintara ${WEB_PAGE_SOURCES} ${WEB_HOST_DIR}/pack.mjs ${ZINTARA_NATIVE_RESOURCES}/manifest.txt
    COMMENT "Packing the page into ${ZINTARA_WEB_DIR}"
    VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_PACK_STAMP})

# --- tests: the engine's unit tests under node, and the browser tests ----------
enable_testing()
add_subdirectory(tests/web)
