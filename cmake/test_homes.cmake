# Run by the ctest fixture test test-homes (cmake -DROOT=... -DLIST=... -P):
# an empty home for each test, one per line of the file LIST, with the
# test's temporary folder tmp/ in it (orvel_seal_tests in cmake/orvel.cmake).
#
# Another ctest run of the same tree may be going on beside this one, its
# tests working in these same homes, so nothing it may be using is taken
# from under it. Each test process makes its files in a folder of its own in
# tmp/, named orvel-<what>-<pid>-XXXXXX (support/sealed_home.h,
# tests/cli/lib.bash ...), and removes it when it ends; what this removes is
# only what no running process owns: such a folder whose process has ended
# (a run that was killed), whatever else lies in a home (nothing writes
# there: the runners seal every session in a home of their own), and the
# homes of tests that are gone.
cmake_policy(VERSION 3.20)
if(NOT ROOT MATCHES "/test-homes$")
  message(FATAL_ERROR "test_homes.cmake: ${ROOT} is not a folder of test homes")
endif()
# The folder that holds ROOT may lie in a shared /tmp, under a name anyone
# can foresee: it is the user's own, not a link, and no one else's to read
# or write, or nothing is made in it.
get_filename_component(parent ${ROOT} DIRECTORY)
if(NOT EXISTS ${parent})
  file(MAKE_DIRECTORY ${parent})
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND stat -c %u ${parent} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE stat_rc)
if(IS_SYMLINK ${parent} OR NOT IS_DIRECTORY ${parent} OR NOT stat_rc EQUAL 0 OR NOT owner STREQUAL uid)
  message(FATAL_ERROR "test_homes.cmake: ${parent} is not a folder of this user's own")
endif()
file(CHMOD ${parent} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(STRINGS ${LIST} homes)
file(GLOB old_homes LIST_DIRECTORIES true ${ROOT}/*)
foreach(home ${old_homes})
  if(NOT home IN_LIST homes)
    file(REMOVE_RECURSE ${home})
  endif()
endforeach()
foreach(home ${homes})
  file(MAKE_DIRECTORY ${home}/tmp)
  file(GLOB strays LIST_DIRECTORIES true ${home}/*)  # hidden names too
  list(REMOVE_ITEM strays ${home}/tmp)
  foreach(entry ${strays})
    file(REMOVE_RECURSE ${entry})
  endforeach()
  file(GLOB left LIST_DIRECTORIES true ${home}/tmp/*)
  foreach(entry ${left})
    # Two steps: the process number is matched before it is read.
    # The number is written with leading zeros to a fixed width.
    if(entry MATCHES "/orvel-[a-z]+-0*([0-9]+)-[^/]+$")
      if(NOT EXISTS /proc/${CMAKE_MATCH_1})
        file(REMOVE_RECURSE ${entry})
      endif()
    endif()
  endforeach()
endforeach()
