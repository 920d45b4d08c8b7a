# Fails when the core's archive refers to anything outside what it may use: its own
# functions, memory and string functions, formatting, and the C++ runtime's allocation,
# exceptions and number conversion. The core takes bytes, keys and time as arguments and
# touches nothing, so a system call, the environment, a clock, a file or the terminfo
# loader (anything not listed) fails the check.
# Run as: cmake -DNM=<nm> -DARCHIVE=<libconsole_core.a> -P core_symbols_check.cmake
cmake_minimum_required(VERSION 3.20)

set(allowed_patterns
  # The core's own functions, defined in another of its objects.
  "^console::core::"
  # Memory and strings.
  "^(memchr|memcmp|memcpy|memmove|memset|strchr|strlen)$"
  # Formatting into a buffer.
  "^snprintf$"
  # The C++ runtime: allocation, exceptions and unwinding, number conversion.
  "^operator (new|delete)(\\[\\])?\\("
  "^std::__throw_[a-z_]+\\("
  "^std::from_chars\\("
  "^std::to_chars\\("
  # strtod: what it reads of the locale is the decimal point, and the core gives it none.
  "^strtod$"
  "^(_Unwind_Resume|__gxx_personality_v0|__cxa_[a-z_]+|__stack_chk_fail)$"
  "^std::terminate\\(\\)$"
  # The runtime's own instances of the standard allocator, which a build without
  # optimisation calls where others inline them.
  "^std::allocator<(char|wchar_t|char8_t|char16_t|char32_t)>::~?allocator\\("
  "^(vtable|typeinfo|typeinfo name) for "
  # A failed assertion: a broken invariant, where assertions are compiled in.
  "^__assert_fail$"
  # What the compiler adds under sanitizers and coverage for fuzzing.
  "^__(asan|ubsan|sanitizer|sancov|lsan|msan)_"
  "^__(cxa_vec_|dynamic_cast)"
  "^(__start|__stop)___sancov"
  "^_GLOBAL_OFFSET_TABLE_$"
)

include(${CMAKE_CURRENT_LIST_DIR}/undefined_symbols.cmake)
undefined_symbols(names FILE ${ARCHIVE} NM_FLAGS -u -C)
list(LENGTH names count)

set(found "")
foreach(name IN LISTS names)
  set(ok FALSE)
  foreach(pattern IN LISTS allowed_patterns)
    if(name MATCHES "${pattern}")
      set(ok TRUE)
      break()
    endif()
  endforeach()
  if(NOT ok)
    list(APPEND found "${name}")
  endif()
endforeach()
fail_on_symbols("the core refers to what it may not use" "${found}")
message(STATUS "${count} undefined symbols, all of them allowed")
