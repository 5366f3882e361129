# SPDX-License-Identifier: MIT
# The program's frames replayed (replay), and the minimal program that
# draws them and nothing else, against which the program is measured:
# included by the Linux build's benchmarks and by the Windows build's
# (benchmarks/windows/), each adding what its platform needs. Paced as
# the program is (platform_pacing), so that each is held to the same
# frames.
add_library(replay STATIC ${CMAKE_CURRENT_LIST_DIR}/replay.cpp)
target_link_libraries(replay PUBLIC application opengl_es1)
add_executable(minimal_lighting ${CMAKE_CURRENT_LIST_DIR}/minimal_lighting.cpp)
target_link_libraries(minimal_lighting
  PRIVATE replay GLUT::GLUT opengl_es1 platform_pacing)
