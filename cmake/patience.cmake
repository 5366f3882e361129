# SPDX-License-Identifier: MIT
# The tests' patience, LIGHTING_TEST_PATIENCE from the environment when
# the build is configured (3 when unset): CTest's timeouts are an idle
# machine's times this, as the harness's own deadlines are when the tests
# run (harness/patience.h, harness/web/headless.py).
set(LIGHTING_TEST_PATIENCE "$ENV{LIGHTING_TEST_PATIENCE}")
if(LIGHTING_TEST_PATIENCE STREQUAL "")
  set(LIGHTING_TEST_PATIENCE 3)
endif()
# CMake's arithmetic is in integers: the patience in hundredths.
if(NOT LIGHTING_TEST_PATIENCE MATCHES "^([0-9]+)(\\.([0-9]*))?$")
  message(FATAL_ERROR "LIGHTING_TEST_PATIENCE=${LIGHTING_TEST_PATIENCE}: "
                      "not a number above 0")
endif()
set(units "${CMAKE_MATCH_1}")
set(hundredths "${CMAKE_MATCH_3}00")
string(SUBSTRING "${hundredths}" 0 2 hundredths)
string(REGEX REPLACE "^0" "" hundredths "${hundredths}")  # not octal
math(EXPR LIGHTING_TEST_PATIENCE_HUNDREDTHS
     "${units} * 100 + 0${hundredths}")
if(LIGHTING_TEST_PATIENCE_HUNDREDTHS EQUAL 0)
  message(FATAL_ERROR "LIGHTING_TEST_PATIENCE=${LIGHTING_TEST_PATIENCE}: "
                      "not a number above 0")
endif()

# Sets var to seconds, an idle machine's timeout, times the patience.
function(lighting_test_timeout var seconds)
  math(EXPR scaled "(${seconds} * ${LIGHTING_TEST_PATIENCE_HUNDREDTHS} + 99) / 100")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()

# GoogleTest's listing of a test program's tests, when it is built.
lighting_test_timeout(LIGHTING_DISCOVERY_TIMEOUT 5)
