# The module rules of cmake/QuorvanelModule.cmake on a small project written here: low <- mid <- top
# (top links side PRIVATE) <- user, and ui, the one WIDGETS module. CASE picks the test:
#   IncludeFaultsAreFound: the clean project passes the include check; each planted include fails it.
#   WidgetFreeModuleOnWidgetsFailsToConfigure: widget-free modules linking widgets stop the configure step.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
set(project_dir ${WORK_DIR}/project)
set(build_dir ${WORK_DIR}/build)

function(write path)
  list(JOIN ARGN "\n" text)
  file(WRITE ${project_dir}/${path} "${text}\n")
endfunction()

write(CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)"
  "project(ModuleRulesFixture LANGUAGES CXX)"
  "find_package(Qt6 REQUIRED COMPONENTS Core Widgets)"
  "add_library(quorvanel_ids INTERFACE)"
  "target_include_directories(quorvanel_ids INTERFACE \${CMAKE_SOURCE_DIR}/src \${CMAKE_SOURCE_DIR}/ids)"
  "include(${SOURCE_ROOT}/cmake/QuorvanelModule.cmake)"
  "foreach(dir low mid side top user ui)"
  "  add_subdirectory(src/\${dir})"
  "endforeach()"
  "if(WIDGET_FAULTS)"
  "  foreach(dir core_direct core_private plain core_deep core_imported)"
  "    add_subdirectory(src/\${dir})"
  "  endforeach()"
  "endif()")
write(ids/Ids.h "#pragma once")

# name, then the module's arguments after SOURCES; each module has <Name>.h and <Name>.cpp.
function(module name)
  string(SUBSTRING ${name} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${name} 1 -1 rest)
  set(file ${first}${rest})
  set(flags)
  if(ARGV1 STREQUAL "WIDGETS")
    set(flags WIDGETS)
    list(POP_FRONT ARGN)
  endif()
  list(JOIN ARGN " " arguments)
  write(src/${name}/CMakeLists.txt "quorvanel_add_module(${name} ${flags} SOURCES ${file}.h ${file}.cpp ${arguments})")
endfunction()

module(low)
write(src/low/Low.h "#pragma once")
write(src/low/Low.cpp "#include \"low/Low.h\"" "#include \"Ids.h\"")
module(mid DEPENDS low)
write(src/mid/Mid.h "#pragma once" "#include \"low/Low.h\"")
write(src/mid/Mid.cpp "#include \"Mid.h\"")
module(side)
write(src/side/Side.h "#pragma once")
write(src/side/Side.cpp "#include \"side/Side.h\"")
module(top DEPENDS mid PRIVATE side)
write(src/top/Top.h "#pragma once" "#include \"mid/Mid.h\"")
write(src/top/Top.cpp "#include \"top/Top.h\"" "#include \"low/Low.h\"" "#include \"side/Side.h\"" "#include <QString>")
module(user DEPENDS top)
write(src/user/User.h "#pragma once")
write(src/user/User.cpp "#include \"user/User.h\"" "#include <low/Low.h>")
module(ui WIDGETS DEPENDS low)
write(src/ui/Ui.h "#pragma once" "#include <QWidget>")
write(src/ui/Ui.cpp "#include \"ui/Ui.h\"" "#include <QtWidgets/QLabel>")
# Faults of the configure step: a widget module linked directly, Qt Widgets linked privately, a chain,
# and a target imported in the module's own folder (as find_package makes them) that brings widgets.
foreach(line "core_direct DEPENDS ui" "core_private PRIVATE Qt6::Widgets" "plain DEPENDS ui"
             "core_deep DEPENDS plain" "core_imported")
  string(REPLACE " " ";" line "${line}")
  list(POP_FRONT line name)
  list(JOIN line " " arguments)
  write(src/${name}/CMakeLists.txt "quorvanel_add_module(${name} SOURCES Core.h ${arguments})")
  write(src/${name}/Core.h "#pragma once")
endforeach()
write(src/core_imported/CMakeLists.txt
  "add_library(local_widgets INTERFACE IMPORTED)"
  "set_target_properties(local_widgets PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)"
  "quorvanel_add_module(core_imported SOURCES Core.h PRIVATE local_widgets)")

function(configure result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${build_dir} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DQt6_DIR=${QT6_DIR} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(check result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DMODULE_MAP=${build_dir}/quorvanel-modules.cmake
            -P ${SOURCE_ROOT}/cmake/CheckModuleIncludes.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures)

if(CASE STREQUAL "IncludeFaultsAreFound")
  configure(code output)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the fixture does not configure:\n${output}")
  endif()
  check(code output)
  if(NOT code EQUAL 0)
    list(APPEND failures "the clean fixture fails the check:\n${output}")
  endif()

  # name | file | line appended to it | what the check must say | a file written beside (optional)
  set(plants
    "upward|src/low/Low.cpp|#include \"mid/Mid.h\"|src/low/Low.cpp:3: low includes mid/Mid.h of mid, which it does not link"
    "upward in angle brackets|src/low/Low.cpp|#include <mid/Mid.h>|src/low/Low.cpp:3: low includes mid/Mid.h of mid"
    "sideways|src/side/Side.cpp|  #  include \"low/Low.h\"|src/side/Side.cpp:2: side includes low/Low.h of low"
    "another module's private link|src/user/User.cpp|#include \"side/Side.h\"|src/user/User.cpp:3: user includes side/Side.h of side, which it does not link"
    "private link in a header|src/top/Top.h|#include \"side/Side.h\"|src/top/Top.h:3: the header includes side/Side.h of side, which top links PRIVATE only"
    "widget header|src/low/Low.cpp|#include <QtWidgets/QLabel>|src/low/Low.cpp:3: low is widget-free but includes <QtWidgets/QLabel> of Qt Widgets"
    "widget header by class name|src/mid/Mid.h|#include <QPushButton>|src/mid/Mid.h:3: mid is widget-free but includes <QPushButton>"
    "unlisted header|src/low/Low.cpp|// nothing included|src/low/Extra.h: not listed in the SOURCES of low|src/low/Extra.h"
    "unlisted header included|src/low/Low.cpp|#include \"Extra.h\"|src/low/Low.cpp:3: low includes Extra.h, which no module lists in its SOURCES|src/low/Extra.h")
  foreach(plant IN LISTS plants)
    string(REPLACE "|" ";" plant "${plant}")
    list(GET plant 0 name)
    list(GET plant 1 file)
    list(GET plant 2 line)
    list(GET plant 3 expected)
    set(beside)
    list(LENGTH plant fields)
    if(fields GREATER 4)
      list(GET plant 4 beside)
      write(${beside} "#pragma once")
    endif()
    file(READ ${project_dir}/${file} original)
    file(APPEND ${project_dir}/${file} "${line}\n")
    check(code output)
    string(FIND "${output}" "${expected}" at)
    if(code EQUAL 0 OR at EQUAL -1)
      list(APPEND failures "${name}: expected \"${expected}\", got (exit ${code}):\n${output}")
    endif()
    file(WRITE ${project_dir}/${file} "${original}")
    if(beside)
      file(REMOVE ${project_dir}/${beside})
    endif()
  endforeach()

elseif(CASE STREQUAL "WidgetFreeModuleOnWidgetsFailsToConfigure")
  configure(code output -DWIDGET_FAULTS=ON)
  if(code EQUAL 0)
    list(APPEND failures "the configure step passed")
  endif()
  foreach(expected
      "core_direct (src/core_direct) is widget-free but links ui -> Qt6::Widgets"
      "core_private (src/core_private) is widget-free but links Qt6::Widgets"
      "plain (src/plain) is widget-free but links ui -> Qt6::Widgets"
      "core_deep (src/core_deep) is widget-free but links plain -> ui -> Qt6::Widgets"
      "core_imported (src/core_imported) is widget-free but links local_widgets -> Qt6::Widgets")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "expected \"${expected}\"")
    endif()
  endforeach()
  if(failures)
    list(APPEND failures "configure said:\n${output}")
  endif()

else()
  message(FATAL_ERROR "unknown CASE \"${CASE}\"")
endif()

if(failures)
  list(JOIN failures "\n\n" text)
  message(FATAL_ERROR "${text}")
endif()
