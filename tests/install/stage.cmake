# SPDX-License-Identifier: MIT
# cmake -DBUILD=<build folder> -DSTAGE=<folder> -P stage.cmake: installs the
# build with the prefix /usr into an emptied staging folder (DESTDIR).
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
