# The layer check on a small tree with three includes against the layers (a page header using the
# plan's part, the report layer's own folder using its page part, a part of the input layer using
# the driver) and allowed ones beside them: the check fails, names exactly those three.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()
foreach(expected "report/page/Html.h: report/page must not include"
                 "report/Files.h: report must not include"
                 "input/table/Route.h: input must not include #include \"driver/Run.h\""
                 "3 include\\(s\\) against the layers")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "'${expected}' is not in the check's report:\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "must not include" faults "${out}")
list(LENGTH faults count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "${count} faults named, 3 wanted:\n${out}")
endif()
