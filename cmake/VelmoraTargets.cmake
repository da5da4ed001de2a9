# Shared target helpers. Sources are picked up by folder, so adding a class
# means adding its file pair and nothing else.

set(VELMORA_ROOT ${CMAKE_SOURCE_DIR})

# Precompiled headers, each compiled once and shared by every target that
# uses it (the targets that share one have the same compiler options). The
# libraries' set holds the classes most of their files use: on these
# machines a compile pays dearly for every page it touches, and Qt's module
# headers cost more to load than a library file's own includes cost to parse.
# Test files include far more of Qt, so theirs holds the module headers.
set(VELMORA_WIDGETS_PCH
  <QAction> <QApplication> <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDialog>
  <QDialogButtonBox> <QDir> <QFile> <QFileInfo> <QGridLayout> <QHash> <QIcon> <QLabel> <QLineEdit>
  <QList> <QMap> <QMenu> <QMessageBox> <QMutex> <QObject> <QPainter> <QPixmap> <QPointer>
  <QProcess> <QPushButton> <QSharedPointer> <QString> <QStringList> <QThread> <QTimer> <QUrl>
  <QWidget> <functional> <memory>)
set(VELMORA_TEST_PCH <QtCore> <QtGui> <QtWidgets> <QtNetwork> <QtSql> <QtTest> <functional> <memory>)

# velmora_shared_pch(<target> <set>): the target uses the header set <set>
# (a variable name), compiled by the first target that asked for it. GCC
# takes a precompiled header only where every macro defined while it was
# compiled is defined alike, so that first target must define the fewest.
function(velmora_shared_pch target set)
  get_property(owner GLOBAL PROPERTY VELMORA_PCH_OWNER_${set})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${${set}})
    set_property(GLOBAL PROPERTY VELMORA_PCH_OWNER_${set} ${target})
  endif()
endfunction()

# The test programs' header, compiled with their options and the Qt modules
# every one of them has, by a target of its own (test programs add macros).
# Called once, before the first test program.
function(velmora_test_pch_owner)
  # CMake compiles a target's header only beside a source of its own.
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/velmora_test_pch.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "")
  add_library(velmora_test_pch OBJECT ${anchor})
  set_target_properties(velmora_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  velmora_test_options(velmora_test_pch)
  target_link_libraries(velmora_test_pch PRIVATE Qt5::Test Qt5::Widgets Qt5::Network Qt5::Sql)
  velmora_shared_pch(velmora_test_pch VELMORA_TEST_PCH)
endfunction()

# Test code is light and its failures name their lines themselves: it builds
# with little optimisation and no debug information, which spares a third of
# its compile time.
function(velmora_test_options target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release>:-O1;-g0>")
  # In a unity batch a test file is no longer the main file, so GCC takes
  # its file-local helper types for a header's and warns about every test
  # class and lambda that holds one.
  if(VELMORA_UNITY_BUILD)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Files that include X11's headers compile on their own in unity builds:
# Xlib's macros (None, Bool, KeyPress...) would break the Qt headers of the
# files after them in a batch.
function(velmora_unity_alone sources)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} x11 LIMIT_COUNT 1 REGEX "^#include <X11/")
      if(x11)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# velmora_library(<target> [RECURSIVE] [WIDGETS_PCH] [ONLY <regex>...] [EXCLUDE <regex>...] LINK <libs>...)
# ONLY keeps the folder's files that match one of the expressions, so that a
# folder can build a second, smaller library beside its main one.
function(velmora_library target)
  cmake_parse_arguments(ARG "RECURSIVE;WIDGETS_PCH" "" "ONLY;EXCLUDE;LINK" ${ARGN})
  set(patterns *.cpp *.h *.qrc *.ui)
  list(TRANSFORM patterns PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  if(ARG_RECURSIVE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(ARG_ONLY)
    list(JOIN ARG_ONLY "|" only)
    list(FILTER sources INCLUDE REGEX "${only}")
  endif()
  foreach(rx IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${rx}")
  endforeach()
  if(NOT sources)
    # A folder whose classes have not arrived yet still gives its dependents their links.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${VELMORA_ROOT})
    target_link_libraries(${target} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${target} SHARED ${sources})
  velmora_unity_alone("${sources}")
  # Nothing reads the export macro, and a define of its own in every library
  # would stop them from sharing a precompiled header.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${target} PUBLIC ${VELMORA_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  if(ARG_WIDGETS_PCH)
    velmora_shared_pch(${target} VELMORA_WIDGETS_PCH)
  endif()
  velmora_rescan_moc_on_new_files(${target} "${sources}")
endfunction()

# Ninja's moc step only tracks the files it saw last time: when the glob
# brings new files, drop its stamp so that they get scanned too.
function(velmora_rescan_moc_on_new_files target sources)
  string(SHA1 sources_hash "${sources}")
  if(NOT sources_hash STREQUAL "${VELMORA_SOURCES_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(VELMORA_SOURCES_${target} ${sources_hash} CACHE INTERNAL "")
  endif()
endfunction()

# velmora_tests(LINK <libs>... SERIAL <names>... LONG <name> <seconds>... WAITS <names>...): one
# executable <folder>_tests for the test_*.cpp files of this folder, each file
# registered with CTest under <folder>/<name>. A folder's executable links
# once, so a library change does not relink a program per test. The SERIAL
# tests time the GUI thread: other tests' load on the same cores would count
# as their stalls, so they run alone. A SERIAL <name>:<function> runs only
# that function alone, as the test <folder>/<name>:<function>, and the file's
# other functions beside other tests.
#
# CTest starts tests in the order of their cost, highest first, and a clean
# build has no costs measured: LONG gives the tests that take long their
# seconds on two cores, so that none of them starts late and runs on alone at
# the end. The serial tests come before all others: a serial test waits until
# nothing else runs, and behind a long test it would leave the other cores
# idle meanwhile.
#
# Most of the long tests wait far more than they compute: sound plays at real
# time, servers answer, time-outs run out. The tests listed in WAITS take a
# slot of the resource "waits", any other test one of "busy"; scripts/test
# gives CTest more of the first than of the second per core, so that the
# waiting tests run beside those that compute instead of in their place. The
# labels "serial", "waits" and "busy" name the three groups (ctest -L).
set(VELMORA_SERIAL_COST_BASE 10000)

function(velmora_tests)
  cmake_parse_arguments(ARG "" "" "LINK;SERIAL;LONG;WAITS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(RELATIVE_PATH folder ${VELMORA_ROOT}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${folder}")
  set(exe ${prefix}_tests)
  add_executable(${exe} ${tests} ${VELMORA_ROOT}/tests/support/main.cpp)
  velmora_unity_alone("${tests}")
  velmora_test_options(${exe})
  target_link_libraries(${exe} PRIVATE velmora_testsupport ${ARG_LINK})
  velmora_shared_pch(${exe} VELMORA_TEST_PCH)
  velmora_rescan_moc_on_new_files(${exe} "${tests}")
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    # A SERIAL <name>:<function> runs under a test of its own.
    set(except)
    foreach(entry IN LISTS ARG_SERIAL)
      if(entry MATCHES "^${name}:(.+)$")
        list(APPEND except -except ${CMAKE_MATCH_1})
      endif()
    endforeach()
    add_test(NAME ${folder}/${name} COMMAND ${exe} ${name} ${except})
    velmora_test_group(${folder}/${name} ${name} "${ARG_WAITS}")
  endforeach()
  foreach(entry IN LISTS ARG_SERIAL)
    string(REGEX MATCH "^[^:]+" name "${entry}")
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
      message(FATAL_ERROR "velmora_tests: no test ${name} in ${folder}")
    endif()
    if(NOT entry STREQUAL name)
      string(REGEX REPLACE "^[^:]+:" "" function "${entry}")
      add_test(NAME ${folder}/${entry} COMMAND ${exe} ${name} ${function})
    endif()
    set_tests_properties(${folder}/${entry} PROPERTIES RUN_SERIAL TRUE COST ${VELMORA_SERIAL_COST_BASE}
                                                      TIMEOUT 300 LABELS serial)
  endforeach()
  foreach(name IN LISTS ARG_WAITS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
      message(FATAL_ERROR "velmora_tests: WAITS ${name} is no test of ${folder}")
    endif()
  endforeach()
  velmora_test_costs(${folder} "${ARG_SERIAL}" "${ARG_LONG}")
endfunction()

# A test that runs beside others: its resource and label, from whether the
# class <name> is listed in <waits>.
function(velmora_test_group test name waits)
  set(group busy)
  if(name IN_LIST waits)
    set(group waits)
  endif()
  set_tests_properties(${test} PROPERTIES TIMEOUT 300 RESOURCE_GROUPS ${group}:1 LABELS ${group})
endfunction()

# The LONG pairs of velmora_tests: each test's seconds become its cost, a
# serial test's on top of the serial tests' base.
function(velmora_test_costs folder serial pairs)
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "velmora_tests: LONG takes pairs of a test and its seconds in ${folder}")
  endif()
  while(pairs)
    list(POP_FRONT pairs name seconds)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp OR NOT seconds MATCHES "^[0-9]+$")
      message(FATAL_ERROR "velmora_tests: LONG ${name} ${seconds} is no test of ${folder} with whole seconds")
    endif()
    # Beside the whole suite a long test takes two to three times its own
    # seconds: its time-out leaves room for that.
    math(EXPR timeout "4 * ${seconds}")
    if(timeout GREATER 300)
      set_tests_properties(${folder}/${name} PROPERTIES TIMEOUT ${timeout})
    endif()
    if(name IN_LIST serial)
      math(EXPR seconds "${VELMORA_SERIAL_COST_BASE} + ${seconds}")
    endif()
    set_tests_properties(${folder}/${name} PROPERTIES COST ${seconds})
  endwhile()
endfunction()

# velmora_benchmarks(LINK <libs>...): one executable per bench_*.cpp, built by `bench` only.
function(velmora_benchmarks)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} EXCLUDE_FROM_ALL ${src})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LINK})
    add_dependencies(bench ${name})
  endforeach()
endfunction()

# Our stand-ins for the encoder programs Debian lacks.
file(GLOB VELMORA_ENCODER_PROGRAMS CONFIGURE_DEPENDS ${VELMORA_ROOT}/bassqt/encoders/*)

# velmora_encoder_programs(<folder>): copies the encoder stand-ins into the
# folder, so that the programs built there find them in their default
# encoder folder.
function(velmora_encoder_programs folder)
  foreach(program IN LISTS VELMORA_ENCODER_PROGRAMS)
    get_filename_component(name ${program} NAME)
    configure_file(${program} ${folder}/${name} COPYONLY)
  endforeach()
endfunction()
