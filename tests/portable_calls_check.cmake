# Fails when the console's code, or a program as installed, calls what only Linux or the
# GNU C library has: the programs are written for any POSIX system (macOS and the BSDs
# among them), so each of these has a portable form in use instead.
# Run as: cmake -DNM=<nm> -DARCHIVES=<a.a>|<b.a> -DPROGRAMS=<P1>|<P2> -P portable_calls_check.cmake
# Archives are read for what their objects refer to, programs for what they import.
cmake_minimum_required(VERSION 3.20)

set(linux_only
  # Waiting and events: poll, and a pipe the signal handlers write, do it portably.
  ppoll epoll_create epoll_create1 epoll_ctl epoll_wait epoll_pwait epoll_pwait2
  signalfd eventfd eventfd_read eventfd_write timerfd_create timerfd_settime
  timerfd_gettime inotify_init inotify_init1 inotify_add_watch sigtimedwait sigwaitinfo
  timer_create clock_nanosleep
  # Descriptors made with flags at once: pipe and fcntl do it portably.
  pipe2 dup3 accept4 memfd_create close_range
  # Files and processes.
  splice tee vmsplice sendfile sendfile64 copy_file_range fallocate fallocate64
  posix_fallocate posix_fadvise statx renameat2 get_current_dir_name
  canonicalize_file_name euidaccess eaccess execvpe prctl clone clone3 unshare setns
  gettid syscall pidfd_open pidfd_send_signal personality mremap getauxval
  sched_getcpu sched_getaffinity sched_setaffinity get_nprocs get_nprocs_conf
  # The GNU C library's own.
  getrandom secure_getenv __secure_getenv strchrnul rawmemchr mempcpy wmempcpy
  program_invocation_name program_invocation_short_name error error_at_line
)

string(REPLACE "|" ";" archives "${ARCHIVES}")
string(REPLACE "|" ";" programs "${PROGRAMS}")

include(${CMAKE_CURRENT_LIST_DIR}/undefined_symbols.cmake)
set(found "")
foreach(file IN LISTS archives programs)
  if(file IN_LIST programs)
    undefined_symbols(names FILE ${file} NM_FLAGS -D -u)
  else()
    undefined_symbols(names FILE ${file} NM_FLAGS -u)
  endif()
  foreach(name IN LISTS names)
    if(name IN_LIST linux_only)
      get_filename_component(shown "${file}" NAME)
      list(APPEND found "${name} (${shown})")
    endif()
  endforeach()
endforeach()
fail_on_symbols("calls only Linux or the GNU C library have" "${found}")
message(STATUS "no call that only Linux or the GNU C library has")
