# Fails when a source file includes a header of a layer above its own, of another layer on its
# own level, or of a part of its own layer that its part may not use. Layers, from the top:
#   driver > analysis > input | estimation | report > model > numeric | layout
# A layer is a folder of src/; its subfolders are parts of it (input/table, report/page,
# report/results, report/plan). A file may include:
#   - headers of its own folder;
#   - headers of any folder of a lower layer, its parts included;
#   - in a part, headers of its layer's own folder (report/page may include report/X.h);
#   - headers of the other parts of its layer that its part is listed below as using, and no
#     others: the layer's own folder uses none of its parts, and parts of one layer stay apart
#     unless listed.
# Run as: cmake -DSOURCE_DIR=<repository> -P tools/check_layers.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(rank_driver 4)
set(rank_analysis 3)
set(rank_input 2)
set(rank_estimation 2)
set(rank_report 2)
set(rank_model 1)
set(rank_numeric 0)
set(rank_layout 0)

# The parts of a layer that another part of it may use.
# the page shows the numbers of the result record (its rounding and marks)
set(uses_report/page report/results)
# the planner's page is drawn with the page's building blocks (axes, colours, markup)
set(uses_report/plan report/page)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/src/*.cpp")
set(faults 0)
foreach(file IN LISTS files)
  if(file STREQUAL "main.cpp")
    set(layer driver)
    set(part driver)
  else()
    string(REGEX REPLACE "/.*" "" layer "${file}")
    get_filename_component(part "${file}" DIRECTORY)
  endif()
  if(NOT DEFINED rank_${layer})
    message(SEND_ERROR "${file}: folder '${layer}' is not a layer")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${file}" includes REGEX "^#include \"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" used "${header}")
    get_filename_component(used_part "${header}" DIRECTORY)
    if(NOT DEFINED rank_${used})
      message(SEND_ERROR "${file}: includes from '${used}', which is not a layer")
      math(EXPR faults "${faults} + 1")
    elseif(used STREQUAL layer)
      # the same layer: its own folder, the layer's folder from a part, or a listed part
      if(NOT used_part STREQUAL part AND NOT (used_part STREQUAL layer AND NOT part STREQUAL layer)
         AND NOT used_part IN_LIST uses_${part})
        message(SEND_ERROR "${file}: ${part} must not include ${line} (another part of "
                           "${layer}; list it in tools/check_layers.cmake if it is meant)")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(NOT rank_${used} LESS rank_${layer})
      message(SEND_ERROR "${file}: ${layer} must not include ${line}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layers")
endif()
message(STATUS "every include follows the layers")
