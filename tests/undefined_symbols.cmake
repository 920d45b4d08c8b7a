# What a file refers to and does not define, as nm lists it: an archive's objects (-u),
# a program's imports (-D -u). Names are demangled with -C; versions (@GLIBC_...) dropped.
# Fails when nm fails or lists nothing, which means it did not read the file.
function(undefined_symbols out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE" "NM_FLAGS")
  execute_process(COMMAND ${NM} ${arg_NM_FLAGS} ${arg_FILE}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${arg_NM_FLAGS} ${arg_FILE} failed: ${errors}")
  endif()
  string(REGEX MATCHALL "[ \t]U [^\n]+" entries "${listing}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[ \t]U ([^@]+).*" "\\1" name "${entry}")
    string(STRIP "${name}" name)
    list(APPEND names "${name}")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no undefined symbols read from ${arg_FILE}")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Fails, listing `found` one to a line under `heading`, when it names anything.
function(fail_on_symbols heading found)
  if(found)
    list(REMOVE_DUPLICATES found)
    string(REPLACE ";" "\n  " shown "${found}")
    message(FATAL_ERROR "${heading}:\n  ${shown}")
  endif()
endfunction()
