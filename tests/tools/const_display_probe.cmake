# One case of the const display probe (tests/tools/const_display_probe.cpp): the control must
# build; a planted write must fail to build, with an error at the line marked "plant: <case>".
# -DCOMPILER=<C++ compiler> -DFLAGS=<include folders and definitions, "|" between them>
# -DPLANT=<case, control or headers> -DPROBE=<the probe source> -DPCH=<a header file's path>
# PLANT=headers writes the probe's #include lines to PCH and compiles them into its precompiled
# header (PCH.gch), which the cases then load (-include PCH; an unusable one fails the case).
string(REPLACE "|" ";" flags "${FLAGS}")
set(options -std=c++20 -fPIC -Wall -Wextra -Werror ${flags})
if(PLANT STREQUAL "headers")
  file(STRINGS ${PROBE} includes REGEX "^#include ")
  list(JOIN includes "\n" text)
  file(WRITE ${PCH} "${text}\n")
  file(REMOVE ${PCH}.gch)
  execute_process(
    COMMAND ${COMPILER} ${options} -x c++-header ${PCH} -o ${PCH}.gch
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The probe's headers do not compile:\n${output}")
  endif()
  message(STATUS "The probe's headers are precompiled.")
  return()
endif()
set(plant_define)
if(NOT PLANT STREQUAL "control")
  set(plant_define -DPLANT_${PLANT})
endif()
execute_process(
  COMMAND ${COMPILER} ${options} -Winvalid-pch -include ${PCH} -fsyntax-only ${plant_define} ${PROBE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(PLANT STREQUAL "control")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The probe without a planted write does not build:\n${output}")
  endif()
  message(STATUS "The probe without a planted write builds.")
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "The planted write ${PLANT} compiled: the display can write the design through it.")
endif()
file(READ ${PROBE} text)
string(FIND "${text}" "// plant: ${PLANT}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The probe has no line marked \"plant: ${PLANT}\".")
endif()
string(SUBSTRING "${text}" 0 ${at} before)
string(REGEX MATCHALL "\n" newlines "${before}")
list(LENGTH newlines found)
math(EXPR found "${found} + 1")
get_filename_component(name ${PROBE} NAME)
if(NOT output MATCHES "error:" OR NOT output MATCHES "${name}:${found}:")
  message(FATAL_ERROR "The planted write ${PLANT} failed to build, but not at its line ${found}:\n${output}")
endif()
message(STATUS "The planted write ${PLANT} is refused by the compiler at line ${found}.")
