# SPDX-License-Identifier: MIT
# What the Linux build's tests and benchmarks share: their timeout and
# environment, the GL context fixture of tests/support/, and
# lighting_add_gtest, which adds a GoogleTest program's tests to CTest.
include(GoogleTest)

# An idle machine's timeout, times the patience (cmake/patience.cmake).
lighting_test_timeout(LIGHTING_TEST_TIMEOUT 120)
set(LIGHTING_TEST_ENVIRONMENT "")
if(LIGHTING_SANITIZE)
  # LeakSanitizer cannot stop Mesa's driver threads to scan them (it
  # crashes), so leaks go unchecked here; ASan and UBSan stay on.
  list(APPEND LIGHTING_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
# For tests added with add_test: set_tests_properties(name PROPERTIES
# ${LIGHTING_TEST_PROPERTIES}).
set(LIGHTING_TEST_PROPERTIES TIMEOUT ${LIGHTING_TEST_TIMEOUT})
if(LIGHTING_TEST_ENVIRONMENT)
  list(APPEND LIGHTING_TEST_PROPERTIES
       ENVIRONMENT "${LIGHTING_TEST_ENVIRONMENT}")
endif()

# The kinds of headless context the camera and drawing tests run on
# (harness/egl_context.h, which fails a test on a name it does not know):
# a genuine OpenGL ES-CM 1.1 one (skipped where Mesa has none) and a
# desktop compatibility one, the kind the program's window gets; and, for
# the programs linked with the OpenGL ES 1.1 layer the web page draws
# with, an OpenGL ES 2 one under it.
set(LIGHTING_GL_CONTEXTS OpenGlEs11 DesktopCompatibility)
set(LIGHTING_GLES1_LAYER_CONTEXTS Gles1LayerOnGlEs2)

# The tests' fixture with a headless GL context.
add_library(test_support INTERFACE)
target_include_directories(test_support
  INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)

# lighting_add_gtest(<target> [CONTEXTS <kind>...] [DESKTOPS <desktop>...]
#                    [SUFFIX <suffix>] [FILTER <filter>]
#                    [PROPERTIES <property> <value>...])
# Adds the tests of a GoogleTest program, listed when it is built, each
# with the tests' timeout and environment and the PROPERTIES given. With
# CONTEXTS, once on each kind of headless context (LIGHTING_GL_CONTEXT),
# " [<kind>]" after each name; with DESKTOPS, once under each desktop
# (harness/desktop.h's names, which LIGHTING_DESKTOP gives in lower case),
# " [<desktop>]" after each name. SUFFIX follows every name; FILTER is
# GoogleTest's filter of the tests added.
function(lighting_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUFFIX;FILTER"
                        "CONTEXTS;DESKTOPS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lighting_add_gtest(${target}): unknown arguments "
                        "${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_CONTEXTS AND arg_DESKTOPS)
    message(FATAL_ERROR
      "lighting_add_gtest(${target}): CONTEXTS or DESKTOPS, not both")
  endif()
  set(filter "")
  if(DEFINED arg_FILTER)
    set(filter TEST_FILTER "${arg_FILTER}")
  endif()
  if(NOT arg_CONTEXTS AND NOT arg_DESKTOPS)
    _lighting_discover("${arg_SUFFIX}" "")
  endif()
  foreach(kind ${arg_CONTEXTS})
    _lighting_discover(" [${kind}]${arg_SUFFIX}" LIGHTING_GL_CONTEXT=${kind})
  endforeach()
  foreach(desktop ${arg_DESKTOPS})
    string(TOLOWER ${desktop} name)
    _lighting_discover(" [${desktop}]${arg_SUFFIX}" LIGHTING_DESKTOP=${name})
  endforeach()
endfunction()

# lighting_add_gtest's one discovery of target's tests, names followed by
# suffix, with one more variable (NAME=value) in their environment, if any.
# The discovery's generated script takes a property's second list item for
# a property name, so each property here holds one item.
list(LENGTH LIGHTING_TEST_ENVIRONMENT items)
if(items GREATER 1)
  message(FATAL_ERROR "LIGHTING_TEST_ENVIRONMENT: one variable at most")
endif()
macro(_lighting_discover suffix setting)
  set(properties TIMEOUT ${LIGHTING_TEST_TIMEOUT})
  if(LIGHTING_TEST_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${LIGHTING_TEST_ENVIRONMENT}")
  endif()
  if(NOT "${setting}" STREQUAL "")
    string(REPLACE "=" "=set:" modification "${setting}")
    list(APPEND properties ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  set(named "")
  if(NOT "${suffix}" STREQUAL "")
    set(named TEST_SUFFIX "${suffix}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT ${LIGHTING_DISCOVERY_TIMEOUT} ${named} ${filter}
    PROPERTIES ${properties} ${arg_PROPERTIES})
endmacro()
