# How every Orvel library and test executable is built. The per-target
# settings live here, so a new folder gets them by calling these functions.
#
# The test tree (build-test/, see scripts/configure) turns on:
#   ORVEL_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer on every
#                   file, with debug information of ORVEL_DEBUG_INFO (line
#                   tables: the sanitizers' reports keep their file:line,
#                   while the compiler and linker write a fraction of what
#                   -g makes them write). The engine is compiled at
#                   ORVEL_ENGINE_OPT, -O0 in the test tree: under the
#                   sanitizers -O1 makes the engine about three times as
#                   dear to compile, which costs several times what it saves
#                   in the tests' run (the fuzz tree, which runs the engine
#                   for hours, takes -O1), but for the HOT files of
#                   orvel_add_library. The tests are compiled at -O0.
#   ORVEL_UNITY     each library and test executable is compiled in batches
#                   of ORVEL_UNITY_BATCH .cpp files, one compiler run per
#                   batch: the headers (the standard library, GoogleTest, our
#                   own) are read and their inline code emitted once per batch
#                   instead of once per file. Names private to a .cpp file (an
#                   anonymous namespace, static functions, file macros) must
#                   therefore differ between the files of one library or test
#                   folder, whichever batch they land in as files come and go:
#                   a clash is a compile error, and a helper of the same name
#                   with other parameters would silently overload another
#                   file's, so both get a more specific name. (Leaving clashing
#                   files out of the batches, or grouping files by hand, would
#                   need revisiting each time the batches shift.)

# The .cpp files of a library: those of its folder and of its plain
# sub-folders (src/fileio/dta); a sub-folder with a CMakeLists.txt of its own
# (src/data/cmd) is a library of its own and is left out. PATTERN names other
# files of the library the same way (*.h, its headers).
function(orvel_library_sources out dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PATTERN" "")
  if(NOT arg_PATTERN)
    set(arg_PATTERN *.cpp)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/${arg_PATTERN})
  file(GLOB_RECURSE own_lists ${dir}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(subdir ${list} DIRECTORY)
    string(LENGTH "${subdir}/" prefix_length)
    foreach(source ${sources})
      string(SUBSTRING "${source}" 0 ${prefix_length} head)
      if(head STREQUAL "${subdir}/")
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The settings of engine code (the libraries and the orvel executable).
set(ORVEL_ENGINE_OPT -O0 CACHE STRING "Optimization of the engine under the sanitizers")
function(orvel_engine_settings target)
  if(ORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE ${ORVEL_ENGINE_OPT})
  endif()
  if(ORVEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVEL_UNITY_BATCH})
  endif()
endfunction()

# The settings of test code (the unit-test executables and their helpers).
function(orvel_test_settings target)
  if(ORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(ORVEL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVEL_UNITY_BATCH})
  endif()
endfunction()

# orvel_add_library(<target> [EXCLUDE <file>...] [HOT <file>...])
#
# The static library <target> (orvel_core, orvel_datacmd, ...) from the
# calling folder's sources (see orvel_library_sources), less the EXCLUDE
# files (names relative to the folder). The caller adds its dependencies with
# target_link_libraries. The unit tests of orvel_<name> are the files
# tests/unit/<name>/*_test.cpp (tests/CMakeLists.txt).
#
# The HOT files are those the tests spend most of their time in (the
# expression evaluator's loop, the regular-expression matcher, number
# formatting, the network of Fisher's exact test, the graph markers'
# stamps): where the engine is
# compiled at -O0 (the test tree), they are compiled at -O2 on their own,
# outside the batches. -O2, not -O1: at -O1 the standard containers' small
# members are not inlined, and the calls go to the copies the -O0 batches
# emit, which costs such a file half its gain; -O2 compiles hardly slower.
# A few files only: each costs two to five times its compile time at -O0
# (the factor-variable counting pass, fv_sample.cpp, five: it would cost the
# build what it saves the tests), and pays where a profile of the tests' run
# shows it on top.
function(orvel_add_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;HOT")
  orvel_library_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${target} STATIC ${sources})
  orvel_engine_settings(${target})
  if(ORVEL_TESTS)
    # (a deferred call reads its arguments when it runs: the name goes in as text)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvel_header_check [[${target}]])")
  endif()
  if(ORVEL_SANITIZE AND ORVEL_ENGINE_OPT STREQUAL "-O0")
    foreach(file ${arg_HOT})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        message(FATAL_ERROR "${target}: the HOT file ${file} does not exist")
      endif()
      set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS -O2)
      set_property(SOURCE ${file} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

# orvel_header_check(<library>)
#
# Every header under src/ compiles on its own, so that whichever file
# includes it first compiles: a header that leans on what an earlier
# include brought in breaks the build of a file that includes it first,
# and a tree that compiles files in batches or after a precompiled header
# never shows it. build/ compiles each .cpp file by file, so there a header
# that its own .cpp (same folder and name) includes before anything else is
# compiled alone already, unless its library reads a precompiled header
# (the desktop's, for Qt); every other header of the library gets a file of
# its own, an include of it and nothing else, compiled with the library's
# flags in the target <library>_headers, so that the check fails the build
# of the tree that has it (the test tree, whose compiler is the cheaper one
# for it). Which .cpp includes its header first is read when the tree is
# configured. orvel_add_library calls it for the end of its folder's list,
# once the library's links and precompiled header are known.
function(orvel_header_check library)
  get_target_property(dir ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  get_target_property(pch ${library} PRECOMPILE_HEADERS)
  get_target_property(pch_from ${library} PRECOMPILE_HEADERS_REUSE_FROM)
  orvel_library_sources(headers ${dir} PATTERN *.h)
  set(units "")
  foreach(header ${headers})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${header})
    string(REGEX REPLACE "\\.h$" ".cpp" own ${header})
    if(NOT pch AND NOT pch_from AND own IN_LIST sources)
      file(STRINGS ${own} first REGEX "^[ \t]*#" LIMIT_COUNT 1)
      if(first STREQUAL "#include \"${rel}\"")
        continue()
      endif()
    endif()
    set(unit ${CMAKE_BINARY_DIR}/header-check/${rel}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  if(units)
    add_library(${library}_headers OBJECT ${units})
    # The library's own flags, and those of what it links.
    target_link_libraries(${library}_headers PRIVATE ${library})
    target_include_directories(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_compile_options(${library}_headers PRIVATE $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
  endif()
endfunction()

# orvel_pch_host_settings(<target>): a target whose precompiled header others
# reuse. clang writes the time stamps of the headers it read into the
# precompiled header, which ccache (scripts/configure) cannot key on.
function(orvel_pch_host_settings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# orvel_qt_pch(<target> [TEST])
#
# The desktop's libraries and Qt test executables read Qt's widget headers
# (QtWidgets, with QtGui and QtCore) from one precompiled header instead of
# parsing them in every batch and every moc file: several seconds each, a
# third of a small desktop batch's compile time. The header is compiled once,
# in the target orvel_qt_pch, with the engine's settings, and the targets
# reuse it, which needs their flags to be its own: a test target, compiled at
# -O0, reuses it only where the engine is compiled at -O0 too (the test tree)
# and otherwise gets a precompiled header of its own.
function(orvel_qt_pch target)
  if(NOT TARGET orvel_qt_pch)
    set(stub ${CMAKE_BINARY_DIR}/orvel_qt_pch.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// The host of the desktop's precompiled Qt header (cmake/orvel.cmake).\n")
    endif()
    add_library(orvel_qt_pch STATIC ${stub})
    target_link_libraries(orvel_qt_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(orvel_qt_pch PRIVATE <QtWidgets/QtWidgets>)
    orvel_engine_settings(orvel_qt_pch)
    orvel_pch_host_settings(orvel_qt_pch)
  endif()
  if(ORVEL_SANITIZE AND NOT ORVEL_ENGINE_OPT STREQUAL "-O0" AND ARGN STREQUAL "TEST")
    target_precompile_headers(${target} PRIVATE <QtWidgets/QtWidgets>)
  else()
    target_precompile_headers(${target} REUSE_FROM orvel_qt_pch)
  endif()
endfunction()

# orvel_seal_tests()
#
# Every test of the calling folder (call it after its last add_test) runs
# sealed from the machine's user, however its runner treats the environment:
# a home of its own, test-homes/<test> in a folder of the build tree's own in
# /tmp (below; made, and emptied
# of what killed runs left, by the fixture test test-homes before any test
# that needs it: cmake/test_homes.cmake), as HOME and as every XDG folder,
# and its tmp/ as the temporary folder (ORVELTMP, which the program reads
# before TMPDIR, TMPDIR for everything else the test starts, and
# GoogleTest's TEST_TMPDIR), in which each test process makes a folder of
# its own and removes it when it ends, so that no test writes to the shared
# /tmp and no two processes, of one run or of two side by side, share a
# temporary file; the variables the program reads as settings removed (the
# ado-path, the Trelm libraries, proxies, the documents folder); the locale
# and the shell of the expected outputs; and PATH, along which profiles are
# looked for, without the folders of the user's home. A variable the test
# sets itself is left as it sets it; the session bus's address is removed
# too, so that no test reaches the machine's own bus. The BLAS library's spin
# setting is the one the program gives itself when the user gives none
# (src/ui/blas_spin.h), so that a setting of the user's changes nothing. The runners seal each session again
# on their own (tests/unit/support/sealed_home.h, tests/sealed_home.bash,
# tests/sealed_env.py), so that a run started by hand is sealed too.
# The homes lie in /tmp under a name of fixed width, not in the build tree:
# messages that name a test's files break their lines where the path
# reaches the edge, so its length must not hang on where the checkout lies.
# The name is a digest of the user and the build tree, one folder for each;
# the fixture test refuses it when it is not the user's own (0700).
execute_process(COMMAND id -u OUTPUT_VARIABLE orvel_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
string(SHA256 orvel_homes_digest "${orvel_uid}:${CMAKE_BINARY_DIR}")
string(SUBSTRING "${orvel_homes_digest}" 0 10 orvel_homes_digest)
set(ORVEL_TEST_HOMES /tmp/orvel-${orvel_homes_digest}/test-homes)
# The ORVEL_ variables are every one the program and the test programs read
# (tests/sealed_home_test.sh holds this list against the sources), and the
# ODBC manager's files; ORVEL_BLESS, read only by the runners, passes.
set(ORVEL_TEST_UNSET S_ADO TRELMLIB XDG_DOCUMENTS_DIR REMOTEHOST DBUS_SESSION_BUS_ADDRESS http_proxy HTTP_PROXY https_proxy HTTPS_PROXY
    ALL_PROXY all_proxy LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES
    ORVEL_SITE ORVEL_GW ORVEL_THREADS ORVEL_LATENCY_LOG ORVEL_SHOTS ORVEL_FUZZ_TARGET ORVEL_FUZZ_BREAK_MS
    ORVEL_FUZZ_ECHO ORVEL_XLSX_SEEDS ORVEL_SEAL_KEEP ODBCINI ODBCSYSINI ODBCINSTINI)
set(ORVEL_TEST_TMP_VARS ORVELTMP TMPDIR TEST_TMPDIR)
function(orvel_seal_tests)
  set(path "")
  string(REGEX REPLACE "/+$" "" home "$ENV{HOME}")
  string(REPLACE ":" ";" dirs "$ENV{PATH}")
  foreach(dir ${dirs})
    string(FIND "${dir}/" "${home}/" at)
    if(home STREQUAL "" OR NOT at EQUAL 0)
      list(APPEND path ${dir})
    endif()
  endforeach()
  if(NOT path)
    set(path /usr/bin /bin)
  endif()
  string(REPLACE ";" ":" path "${path}")

  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    # ./test gives ctest two slots a core. A session on a real X server
    # mostly waits on the server and takes one; every other test keeps its
    # core with two, so the cores stay busy while the sessions wait.
    if(NOT test MATCHES "^gui/onx(-wm)?/")
      set_tests_properties(${test} PROPERTIES PROCESSORS 2)
    endif()
    if(test STREQUAL "test-homes")
      continue()
    endif()
    string(REPLACE "/" "_" leaf "${test}")
    set(dir ${ORVEL_TEST_HOMES}/${leaf})
    set(env HOME=set:${dir} XDG_CONFIG_HOME=set:${dir}/.config XDG_DATA_HOME=set:${dir}/.local/share
        XDG_CACHE_HOME=set:${dir}/.cache XDG_STATE_HOME=set:${dir}/.local/state
        LANG=set:C.UTF-8 SHELL=set:/bin/bash PATH=set:${path})
    set(mine ${own})
    list(FILTER mine INCLUDE REGEX "^OPENBLAS_THREAD_TIMEOUT=")
    if(NOT mine)
      list(APPEND env OPENBLAS_THREAD_TIMEOUT=set:20)
    endif()
    get_property(own TEST ${test} PROPERTY ENVIRONMENT)
    # What the test sets of these itself, its runner's own seal keeps.
    set(keep "")
    foreach(item ${own})
      if(item MATCHES "^((ORVEL_|ODBC)[A-Z_]*)=")
        list(APPEND keep ${CMAKE_MATCH_1})
      endif()
    endforeach()
    foreach(var ${ORVEL_TEST_UNSET} ${ORVEL_TEST_TMP_VARS})
      set(mine ${own})
      list(FILTER mine INCLUDE REGEX "^${var}=")
      if(mine)
        continue()
      endif()
      if(var IN_LIST ORVEL_TEST_TMP_VARS)
        list(APPEND env ${var}=set:${dir}/tmp)
      else()
        list(APPEND env ${var}=unset:)
      endif()
    endforeach()
    if(keep)
      string(REPLACE ";" " " keep "${keep}")
      list(APPEND env ORVEL_SEAL_KEEP=set:${keep})
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${env})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED orvel_test_homes)
    set_property(GLOBAL APPEND PROPERTY ORVEL_TEST_HOME_LIST ${dir})
  endforeach()
endfunction()
