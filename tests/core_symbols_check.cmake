# Fails when the core's archive refers to a system call, the environment, a clock or the
# terminfo loader: the core takes bytes, keys and time as arguments and touches nothing.
# Run as: cmake -DNM=<nm> -DARCHIVE=<libconsole_core.a> -P core_symbols_check.cmake
cmake_minimum_required(VERSION 3.20)

set(forbidden
  read write open open64 openat close ioctl fcntl tcgetattr tcsetattr tcflush isatty
  poll ppoll select pselect execv execve fork _exit getcwd getenv secure_getenv
  sigaction sigprocmask pthread_sigmask signal raise kill nanosleep sleep usleep
  clock_gettime gettimeofday time
  setupterm tigetstr tigetnum tigetflag tiparm tparm tgetent tputs del_curterm)

execute_process(COMMAND ${NM} -u ${ARCHIVE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${ARCHIVE} failed: ${errors}")
endif()

string(REGEX MATCHALL "[ \t]U [^\n]+" undefined "${listing}")
list(LENGTH undefined count)
# An archive that refers to nothing at all means nm did not read it.
if(count EQUAL 0)
  message(FATAL_ERROR "no undefined symbols read from ${ARCHIVE}")
endif()

set(found "")
foreach(entry IN LISTS undefined)
  string(REGEX REPLACE "^[ \t]U ([^@ ]+).*" "\\1" name "${entry}")
  if(name IN_LIST forbidden)
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "the core refers to: ${found}")
endif()
message(STATUS "${count} undefined symbols, none of them a system call or terminfo loader")
