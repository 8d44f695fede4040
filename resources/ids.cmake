# Named ids (#include "ids/controls.h", "ids/strings.h"), generated from the
# dialog templates' ctrlId properties and the string table's name column, so
# that the code and the templates cannot disagree. Needs no Qt: the Qt-free
# libraries that return string ids (decoder_core) use it in every build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(IDS_RESOURCES ${CMAKE_CURRENT_LIST_DIR})
file(GLOB DIALOG_TEMPLATES CONFIGURE_DEPENDS ${IDS_RESOURCES}/dialogs/*.ui)
set(IDS_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${IDS_DIR}/ids/controls.h ${IDS_DIR}/ids/strings.h
  COMMAND ${Python3_EXECUTABLE} ${IDS_RESOURCES}/make_ids.py --controls ${IDS_DIR}/ids/controls.h --shared
          --strings ${IDS_DIR}/ids/strings.h ${IDS_RESOURCES}/strings/string_table.txt ${DIALOG_TEMPLATES}
  DEPENDS ${IDS_RESOURCES}/make_ids.py ${IDS_RESOURCES}/strings/string_table.txt ${DIALOG_TEMPLATES}
  COMMENT "Generating the id headers"
  VERBATIM)
add_custom_target(lintava_ids_headers DEPENDS ${IDS_DIR}/ids/controls.h ${IDS_DIR}/ids/strings.h)
add_library(lintava_ids INTERFACE)
target_include_directories(lintava_ids INTERFACE ${IDS_DIR})
add_dependencies(lintava_ids lintava_ids_headers)
