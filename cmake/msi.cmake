# SPDX-License-Identifier: MIT
# Run by cpack after the .zip: the installer,
# lighting-<version>-windows-x86_64.msi, beside it, of the same staged
# files (the stripped program, the licence, the readme), built with wixl
# from data/windows/lighting.wxs. Two builds of one commit give the same
# bytes: the files' times and the summary's dates are SOURCE_DATE_EPOCH's
# (package_date.cmake); the product code comes from the upgrade code and
# the version, the package code (wixl's own is random) from what the
# package holds.
cmake_minimum_required(VERSION 3.25)
set(source ${CPACK_LIGHTING_SOURCE_DIR})
set(version ${CPACK_PACKAGE_VERSION})
set(msi ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
foreach(tool wixl msibuild faketime)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(FATAL_ERROR "msi.cmake: no ${tool} (Debian's wixl, msitools, faketime)")
  endif()
endforeach()

# The files the .zip holds, and the icon for the shortcut and Settings.
set(files ${CPACK_TOPLEVEL_DIRECTORY}/msi-files)
file(REMOVE_RECURSE ${files})
file(GLOB_RECURSE staged ${CPACK_TEMPORARY_DIRECTORY}/*)
file(COPY ${staged} ${source}/data/icons/lighting.ico DESTINATION ${files})
execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} -- lighting.exe
                        LICENSE.txt README.txt lighting.ico
                WORKING_DIRECTORY ${files} COMMAND_ERROR_IS_FATAL ANY)

set(contents "${version}")
foreach(file ${files}/lighting.exe ${files}/LICENSE.txt ${files}/README.txt
             ${files}/lighting.ico ${source}/data/windows/lighting.wxs)
  file(SHA256 ${file} hash)
  string(APPEND contents " ${hash}")
endforeach()
string(UUID product NAMESPACE ${CPACK_LIGHTING_UPGRADE_CODE}
       NAME "product ${version}" TYPE SHA1 UPPER)
string(UUID package NAMESPACE ${CPACK_LIGHTING_UPGRADE_CODE}
       NAME "package ${contents}" TYPE SHA1 UPPER)
string(TIMESTAMP built "%Y-%m-%d %H:%M:%S" UTC)

# wixl runs at SOURCE_DATE_EPOCH's time (faketime, which with
# NO_FAKE_STAT leaves the files' times as they are) and reads its sources
# relative to the working folder.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC NO_FAKE_STAT=1
          ${faketime_program} -f "@${built}" ${wixl_program} --arch x64
          -D Version=${version} -D UpgradeCode=${CPACK_LIGHTING_UPGRADE_CODE}
          -D ProductCode=${product} -D "Manufacturer=${CPACK_PACKAGE_VENDOR}"
          -D Files=msi-files -o ${msi} ${source}/data/windows/lighting.wxs
  WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${msibuild_program} ${msi} -s "${CPACK_LIGHTING_TITLE} ${version}"
          "${CPACK_PACKAGE_VENDOR}" "x64;1033" "{${package}}"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${files})
message(STATUS "- package: ${msi} generated.")
