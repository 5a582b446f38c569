# SPDX-License-Identifier: MIT
# Extras of the performance benchmarks: the shared maximum bank, and for the
# recorded screen session the program itself and the clock preload.
add_library(fixclock MODULE fixclock.cpp)

file(GLOB perf_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
add_library(zel_benchsupport STATIC ${perf_support})
target_include_directories(zel_benchsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zel_benchsupport PUBLIC zel_app zel_headless)

foreach(b bench_bank bench_screen bench_memory bench_composition bench_paper)
  if(TARGET ${b})
    target_link_libraries(${b} PRIVATE zel_benchsupport)
  endif()
endforeach()

if(TARGET bench_screen)
  target_link_libraries(bench_screen PRIVATE util)
  target_compile_definitions(bench_screen PRIVATE
    ZELVARIN_EXE="$<TARGET_FILE:zelvarin>" FIXCLOCK_LIB="$<TARGET_FILE:fixclock>")
  add_dependencies(bench_screen zelvarin fixclock data)
endif()
