# Shared build settings, dependency targets and the test helper.

if(VELK_WIN)
  # The programs' text is Windows-1252; sources are UTF-8.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
                      $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP1252>)
  add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600
                          NOMINMAX WIN32_LEAN_AND_MEAN STRICT)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # FindZLIB would otherwise pick the import library of a DLL.
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
else()
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP1252)
  option(VELK_SANITIZE "Build with AddressSanitizer and UBSan" ON)
  if(VELK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

find_package(Threads REQUIRED)

# SQLite: the pinned amalgamation, built once into the cache for both configurations.
add_library(velk_sqlite3 STATIC IMPORTED GLOBAL)
set_target_properties(velk_sqlite3 PROPERTIES
  IMPORTED_LOCATION ${VELK_DEPS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${VELK_DEPS}/include)
if(NOT VELK_WIN)
  target_link_libraries(velk_sqlite3 INTERFACE Threads::Threads ${CMAKE_DL_LIBS} m)
endif()
add_library(velk::sqlite3 ALIAS velk_sqlite3)

# zlib: mingw's static libz for Windows, Debian's for the host.
find_package(ZLIB REQUIRED)
add_library(velk::zlib ALIAS ZLIB::ZLIB)

# libjpeg: the pinned libjpeg-turbo for Windows, Debian's for the host.
if(VELK_WIN)
  add_library(velk_jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(velk_jpeg PROPERTIES
    IMPORTED_LOCATION ${VELK_DEPS}/lib/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${VELK_DEPS}/include)
else()
  find_package(JPEG REQUIRED)
  add_library(velk_jpeg INTERFACE IMPORTED GLOBAL)
  target_link_libraries(velk_jpeg INTERFACE JPEG::JPEG)
endif()
add_library(velk::jpeg ALIAS velk_jpeg)

# GoogleTest: Debian's for the host, built from /usr/src/googletest into the cache for Windows.
if(VELK_WIN)
  foreach(lib gtest gtest_main gmock)
    add_library(velk_${lib} STATIC IMPORTED GLOBAL)
    set_target_properties(velk_${lib} PROPERTIES
      IMPORTED_LOCATION ${VELK_DEPS}/lib/lib${lib}.a
      INTERFACE_INCLUDE_DIRECTORIES ${VELK_DEPS}/include)
  endforeach()
  target_link_libraries(velk_gtest_main INTERFACE velk_gtest)
  add_library(velk::gtest ALIAS velk_gtest_main)
  add_library(velk::gmock ALIAS velk_gmock)
else()
  find_package(GTest REQUIRED)
  add_library(velk::gtest ALIAS GTest::gtest_main)
  add_library(velk::gmock ALIAS GTest::gmock)
endif()

# velk_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [GUI])
# One CTest entry per test program: under Wine every process start costs time,
# so a program runs all its cases at once (tools/test.sh keeps one
# wineserver up for the whole run).
function(velk_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} velk::gtest)
  add_test(NAME ${VELK_CONFIG}.${T_NAME} COMMAND ${T_NAME} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${VELK_CONFIG}.${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT} LABELS "${VELK_CONFIG};${T_LABELS}")
endfunction()

# velk_resources(TARGET RC [DEPENDS files...]): compiles a resource script
# with windres (win configuration) and links its object into the target.
function(velk_resources target rc)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc ${rc} ABSOLUTE)
  get_filename_component(rcdir ${rc} DIRECTORY)
  get_filename_component(name ${rc} NAME_WE)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.${name}.res.o)
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -I ${rcdir} ${rc} ${obj}
    DEPENDS ${rc} ${R_DEPENDS}
    COMMENT "Resources ${name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${obj})
endfunction()

# velk_shipped_program(TARGET): the program as it ships, beside its test build
# (which alone gets the test probe): the same sources, resources and libraries,
# linked again as ship/NAME.exe, stripped, its debugging information kept
# beside it as ship/NAME.exe.debug, which the program names.
function(velk_shipped_program target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(gui ${target} WIN32_EXECUTABLE)
  get_target_property(includes ${target} INCLUDE_DIRECTORIES)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  set(ship ${target}-ship)
  add_executable(${ship} ${sources})
  set_target_properties(${ship} PROPERTIES WIN32_EXECUTABLE "${gui}" OUTPUT_NAME ${target}
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/ship)
  target_link_libraries(${ship} PRIVATE ${libs})
  if(includes)
    target_include_directories(${ship} PRIVATE ${includes})
  endif()
  if(definitions)
    target_compile_definitions(${ship} PRIVATE ${definitions})
  endif()
  add_custom_command(TARGET ${ship} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${ship}> $<TARGET_FILE:${ship}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${ship}>.debug $<TARGET_FILE:${ship}>
    VERBATIM)
  target_link_libraries(${target} PRIVATE velk::ui_probe)
endfunction()
