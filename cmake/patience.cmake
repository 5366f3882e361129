# SPDX-License-Identifier: MIT
# The tests' patience, LIGHTING_TEST_PATIENCE from the environment when
# the build is configured (3 when unset): CTest's timeouts are an idle
# machine's times this, as the harness's own deadlines are when the tests
# run (harness/patience.h, harness/web/patience.py). The setting is
# refused here, before anything is built, unless it is a decimal number
# above 0 and below 1000 (digits, and perhaps a point and more digits:
# 3, 2.5), the one rule all three read it by; the harness's tests hold
# them to it (tests/harness/patience_test.cpp).
set(LIGHTING_TEST_PATIENCE "$ENV{LIGHTING_TEST_PATIENCE}")
if(LIGHTING_TEST_PATIENCE STREQUAL "")
  set(LIGHTING_TEST_PATIENCE 3)
endif()
set(refusal "LIGHTING_TEST_PATIENCE=${LIGHTING_TEST_PATIENCE}: not a decimal "
            "number above 0 and below 1000 (such as 3 or 2.5)")
if(NOT LIGHTING_TEST_PATIENCE MATCHES "^0*([0-9]+)(\\.([0-9]+))?$")
  message(FATAL_ERROR ${refusal})
endif()
set(units "${CMAKE_MATCH_1}")
set(decimals "${CMAKE_MATCH_3}")
string(LENGTH "${units}" digits)
if(digits GREATER 3)  # 1000 or more
  message(FATAL_ERROR ${refusal})
endif()
# CMake's arithmetic is in integers (decimal, leading zeros and all): the
# patience in hundredths, rounded up, so that no timeout is shorter than
# the harness's own deadlines.
string(SUBSTRING "${decimals}00" 0 2 hundredths)
string(SUBSTRING "${decimals}00" 2 -1 beyond)
math(EXPR LIGHTING_TEST_PATIENCE_HUNDREDTHS "${units} * 100 + ${hundredths}")
if(beyond MATCHES "[1-9]")
  math(EXPR LIGHTING_TEST_PATIENCE_HUNDREDTHS
       "${LIGHTING_TEST_PATIENCE_HUNDREDTHS} + 1")
endif()
if(LIGHTING_TEST_PATIENCE_HUNDREDTHS EQUAL 0)
  message(FATAL_ERROR ${refusal})
endif()

# Sets var to seconds, an idle machine's timeout, times the patience.
function(lighting_test_timeout var seconds)
  math(EXPR scaled "(${seconds} * ${LIGHTING_TEST_PATIENCE_HUNDREDTHS} + 99) / 100")
  set(${var} ${scaled} PARENT_SCOPE)
endfunction()

# GoogleTest's listing of a test program's tests, when it is built.
lighting_test_timeout(LIGHTING_DISCOVERY_TIMEOUT 5)

# Run alone (cmake -P), it says the patience it took, in hundredths.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  message("${LIGHTING_TEST_PATIENCE_HUNDREDTHS}")
endif()
