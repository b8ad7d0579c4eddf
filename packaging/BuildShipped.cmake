# Run by cpack before it installs the build folder into the package: builds the target `shipped`,
# what the package holds, and nothing else (a build folder's install builds nothing by itself, and
# the tests and benchmarks are no part of the package). CMAKE_BUILD_PARALLEL_LEVEL sets the jobs.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${CPACK_TONEQUILL_BUILD_DIR} --target shipped RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the package's files (target shipped) failed: ${result}")
endif()
