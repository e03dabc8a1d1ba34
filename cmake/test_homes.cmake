# Run by the ctest fixture test test-homes (cmake -DROOT=... -DLIST=... -P):
# the folder ROOT afresh, with an empty home for each test, one per line of
# the file LIST (orvel_seal_tests in cmake/orvel.cmake).
if(NOT ROOT MATCHES "/test-homes$")
  message(FATAL_ERROR "test_homes.cmake: ${ROOT} is not a folder of test homes")
endif()
file(REMOVE_RECURSE ${ROOT})
file(STRINGS ${LIST} homes)
foreach(home ${homes})
  file(MAKE_DIRECTORY ${home})
endforeach()
