# The layers of the program. Every folder below src/ belongs to one layer, built as its own
# static library, and names the layers it may use. The table is the one statement of the
# allowed dependencies: the libraries link along it, and the build's layer check
# (cmake/check_layers.py) fails on any #include that crosses it the wrong way.

# One precompiled header for every target: the Qt and standard headers that nearly every
# source includes (widget headers stay out, so logic never sees them).
set(TELVOR_PCH_HEADERS
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QVariant> <QtCore/QList>
  <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QHash>
  <cstdint> <memory> <string> <vector> <stdexcept>)

# The test programs' precompiled headers: the same as above with the test framework, and for
# the window tests the widget headers they nearly all use. Only headers from outside the
# repository, so that a change to our own headers never rebuilds them.
set(TELVOR_TEST_PCH_HEADERS ${TELVOR_PCH_HEADERS}
  <gtest/gtest.h> <QtCore/QTemporaryDir> <QtCore/QStringList> <QtCore/QRegularExpression>
  <cmath> <functional> <algorithm> <array> <cstring> <limits> <optional> <utility>)
set(TELVOR_TEST_GUI_PCH_HEADERS ${TELVOR_TEST_PCH_HEADERS}
  <QtCore/QTimer> <QtGui/QKeyEvent> <QtWidgets/QApplication> <QtWidgets/QWidget>
  <QtWidgets/QDialog> <QtWidgets/QPushButton> <QtWidgets/QLabel> <QtWidgets/QComboBox>
  <QtWidgets/QCheckBox> <QtWidgets/QLineEdit> <QtWidgets/QRadioButton>)

# Batches (unity builds): the files of a library, or of a test program, compiled together in
# generated batch files, so that the headers and the templates they share are compiled once a
# batch instead of once a file. A batch file includes its members by their path relative to
# itself, so that the compiler cache finds the batch again in another checkout; the members are
# then listed in their target but not compiled. Members share a translation unit: a name of
# their own (helper, constant) is unique in its folder. Configure with -DTELVOR_UNITY=OFF to
# compile every file on its own (to find a missing #include, or to rebuild a single file fast).
option(TELVOR_UNITY "Compile the files of the libraries and test programs in batches" ON)

# telvor_batch_sources(<out> <name> <size> [SOLO <files>...] SOURCES <files>...): the sources of
# target <name> with its .cpp files, except the SOLO ones, in batches of <size>, written to
# <binary dir>/batches/<name>_<n>.cpp.
function(telvor_batch_sources out name size)
  cmake_parse_arguments(B "" "" "SOLO;SOURCES" ${ARGN})
  set(result "")
  set(batchDir ${CMAKE_CURRENT_BINARY_DIR}/batches)
  set(text "")
  set(count 0)
  set(index 0)
  foreach(f IN LISTS B_SOURCES)
    list(APPEND result ${f})
    if(NOT TELVOR_UNITY OR NOT f MATCHES "\\.cpp$" OR f IN_LIST B_SOLO)
      continue()
    endif()
    file(RELATIVE_PATH r ${batchDir} ${f})
    string(APPEND text "#include \"${r}\"\n")
    set_source_files_properties(${f} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      file(CONFIGURE OUTPUT ${batchDir}/${name}_${index}.cpp CONTENT "${text}" @ONLY)
      list(APPEND result ${batchDir}/${name}_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    file(CONFIGURE OUTPUT ${batchDir}/${name}_${index}.cpp CONTENT "${text}" @ONLY)
    list(APPEND result ${batchDir}/${name}_${index}.cpp)
  endif()
  set(batches ${result})
  list(FILTER batches INCLUDE REGEX "/batches/")
  set_property(GLOBAL APPEND PROPERTY TELVOR_BATCH_FILES ${batches})
  set_property(GLOBAL APPEND PROPERTY TELVOR_BATCH_TARGETS ${name})
  # GCC takes the members for headers and warns of every class of theirs that holds a type of an
  # unnamed namespace; in a batch that is one translation unit, so there is nothing to warn of.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(batches ${result})
    list(FILTER batches INCLUDE REGEX "/batches/")
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The libraries' batches: eight files each (a third of the time of compiling them one by one).
set(TELVOR_LIBRARY_BATCH 8)
# Library files compiled on their own (paths below src/). None today: a file whose helper has
# the name of one in another file of its library renames its helper (telvor_batch_check).
set(TELVOR_LIBRARY_SOLO)
list(TRANSFORM TELVOR_LIBRARY_SOLO PREPEND ${PROJECT_SOURCE_DIR}/src/)

set(TELVOR_LAYER_TABLE "")
set(TELVOR_LIBRARIES "")

# telvor_layer(<target> <folder> [WINDOWS] [USES <layer targets>...] [QT <Qt components>...])
# Sources: the .cpp and .h files directly in src/<folder>. WINDOWS marks a layer of windows
# (Qt Widgets). A layer without sources yet still enters the table.
function(telvor_layer target folder)
  cmake_parse_arguments(L "WINDOWS" "" "USES;QT" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(allowed "${folder}")
  foreach(dep IN LISTS L_USES)
    get_property(depFolder GLOBAL PROPERTY TELVOR_FOLDER_${dep})
    if(NOT depFolder)
      message(FATAL_ERROR "layer ${target}: unknown layer ${dep} (declare the layers below first)")
    endif()
    get_property(depAllowed GLOBAL PROPERTY TELVOR_ALLOWED_${dep})
    list(APPEND allowed ${depAllowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TELVOR_FOLDER_${target} "${folder}")
  set_property(GLOBAL PROPERTY TELVOR_ALLOWED_${target} "${allowed}")
  get_property(headersOnly GLOBAL PROPERTY TELVOR_HEADERS_${folder})
  string(REPLACE ";" " " allowedText "${allowed};${headersOnly}")
  set_property(GLOBAL APPEND_STRING PROPERTY TELVOR_LAYER_TABLE "${folder}: ${allowedText}\n")
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_USES})
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    return()
  endif()
  telvor_batch_sources(srcs ${target} ${TELVOR_LIBRARY_BATCH} SOLO ${TELVOR_LIBRARY_SOLO} SOURCES ${srcs})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set(qt Qt6::Core)
  foreach(c IN LISTS L_QT)
    list(APPEND qt Qt6::${c})
  endforeach()
  if(L_WINDOWS)
    list(APPEND qt Qt6::Widgets Qt6::Gui)
  endif()
  target_link_libraries(${target} PUBLIC ${L_USES} ${qt})
  telvor_use_pch(${target})
  set_property(GLOBAL APPEND PROPERTY TELVOR_LIBRARY_LIST ${target})
endfunction()

# Every target shares the precompiled header of telvor_platform.
function(telvor_use_pch target)
  if(target STREQUAL "telvor_platform")
    target_precompile_headers(${target} PRIVATE ${TELVOR_PCH_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM telvor_platform)
  endif()
endfunction()

# Writes the layer table and adds the checks that run with every build: the include
# directions of the layers, no record field named by its offset outside src/records, and no
# file opened for reading outside the platform layer's bounded reader
# (cmake/check_file_reads.py).
function(telvor_layer_check)
  get_property(table GLOBAL PROPERTY TELVOR_LAYER_TABLE)
  set(file ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${file} "${table}")
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.ok
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_layers.py
            ${file} ${CMAKE_CURRENT_SOURCE_DIR}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_record_offsets.py ${PROJECT_SOURCE_DIR}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_file_reads.py ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.ok
    DEPENDS ${all} ${file} ${PROJECT_SOURCE_DIR}/cmake/check_layers.py
            ${PROJECT_SOURCE_DIR}/cmake/check_record_offsets.py ${PROJECT_SOURCE_DIR}/cmake/check_file_reads.py
            ${PROJECT_SOURCE_DIR}/cmake/sourcecheck.py
    COMMENT "Checking the include directions of the layers, the record fields and the file reads"
    VERBATIM)
  add_custom_target(telvor_layer_check ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.ok)
endfunction()

# The check that no two batched files of one target define the same file-local name (in an
# unnamed namespace, static, or a constant at namespace scope): in a batch they share one
# translation unit, and which files share a batch changes whenever a file is added. It runs
# before any batch is compiled and names both files of every clash (cmake/check_batches.py).
# Called once, after every library and test program has its batches.
function(telvor_batch_check)
  if(NOT TELVOR_UNITY AND NOT TELVOR_TEST_UNITY)
    return()
  endif()
  get_property(batches GLOBAL PROPERTY TELVOR_BATCH_FILES)
  get_property(targets GLOBAL PROPERTY TELVOR_BATCH_TARGETS)
  set(list ${CMAKE_BINARY_DIR}/batches.txt)
  string(REPLACE ";" "\n" text "${batches}")
  file(CONFIGURE OUTPUT ${list} CONTENT "${text}\n")
  set(members "")
  foreach(b IN LISTS batches)
    file(STRINGS ${b} lines REGEX "^#include ")
    get_filename_component(dir ${b} DIRECTORY)
    foreach(l IN LISTS lines)
      string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" m "${l}")
      get_filename_component(m ${m} ABSOLUTE BASE_DIR ${dir})
      list(APPEND members ${m})
    endforeach()
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/batches.ok
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_batches.py ${list}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/batches.ok
    DEPENDS ${members} ${list} ${PROJECT_SOURCE_DIR}/cmake/check_batches.py
    COMMENT "Checking that no two files of one batch define the same name of their own"
    VERBATIM)
  add_custom_target(telvor_batch_check ALL DEPENDS ${CMAKE_BINARY_DIR}/batches.ok)
  foreach(t IN LISTS targets)
    if(TARGET ${t}_objects)
      add_dependencies(${t}_objects telvor_batch_check)
    elseif(TARGET ${t})
      add_dependencies(${t} telvor_batch_check)
    endif()
  endforeach()
endfunction()

# telvor_shared_layer(<target> <folder> OUTPUT_NAME <name> [USES <layer targets>...]
#                     [LIBS <other libraries>...])
# A layer built as a shared library of its own (the bridge library, which the program loads by
# name at run time and never links). Its sources are those of src/<folder> and its folders
# below; only the symbols marked for export are visible, the static layers it uses included.
function(telvor_shared_layer target folder)
  cmake_parse_arguments(L "" "OUTPUT_NAME" "USES;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(allowed "${folder}")
  foreach(dep IN LISTS L_USES)
    get_property(depAllowed GLOBAL PROPERTY TELVOR_ALLOWED_${dep})
    list(APPEND allowed ${depAllowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TELVOR_FOLDER_${target} "${folder}")
  set_property(GLOBAL PROPERTY TELVOR_ALLOWED_${target} "${allowed}")
  string(REPLACE ";" " " allowedText "${allowed}")
  set_property(GLOBAL APPEND_STRING PROPERTY TELVOR_LAYER_TABLE "${folder}: ${allowedText}\n")
  # The sources are compiled once: the shared library and a static twin (for tests that reach
  # the library's inner classes) are made of the same objects.
  telvor_batch_sources(srcs ${target} ${TELVOR_LIBRARY_BATCH} SOLO ${TELVOR_LIBRARY_SOLO} SOURCES ${srcs})
  add_library(${target}_objects OBJECT ${srcs})
  set_target_properties(${target}_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target}_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target}_objects PUBLIC ${L_USES} ${L_LIBS})
  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${L_OUTPUT_NAME})
  target_link_libraries(${target} PRIVATE ${L_USES} ${L_LIBS})
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
  # Every symbol resolved at link time, except under clang's sanitizers: their run time lives in
  # the program that loads the library, so a sanitized shared library leaves its hooks open.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  add_library(${target}_static STATIC $<TARGET_OBJECTS:${target}_objects>)
  target_include_directories(${target}_static PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target}_static PUBLIC ${L_USES} ${L_LIBS})
endfunction()

# telvor_layer_headers(<folder> <other folder>): the layer of <folder> may include the headers
# of <other folder> without linking its library (the program's side of a library that it
# loads at run time). Other layers that use <folder> do not inherit the permission.
function(telvor_layer_headers folder other)
  set_property(GLOBAL APPEND PROPERTY TELVOR_HEADERS_${folder} ${other})
endfunction()
