# PCRE2 (8-bit code units, Unicode, no JIT) built from its unpacked source release where no binary
# package for the target exists: the Windows cross build gets the source from Debian's source
# package (scripts/win64-sources). Defines the static library huebench_pcre2.
set(_pcre2 ${HUEBENCH_PCRE2_SOURCE}/src)
if(NOT EXISTS ${_pcre2}/pcre2.h.generic)
  message(FATAL_ERROR "HUEBENCH_PCRE2_SOURCE=${HUEBENCH_PCRE2_SOURCE} holds no PCRE2 source release")
endif()
set(_gen ${CMAKE_BINARY_DIR}/pcre2)
configure_file(${_pcre2}/pcre2.h.generic ${_gen}/pcre2.h COPYONLY)
configure_file(${_pcre2}/config.h.generic ${_gen}/config.h COPYONLY)
configure_file(${_pcre2}/pcre2_chartables.c.dist ${_gen}/pcre2_chartables.c COPYONLY)

set(_files auto_possess compile config context convert dfa_match error extuni find_bracket
  jit_compile maketables match match_data newline ord2utf pattern_info script_run serialize
  string_utils study substitute substring tables ucd valid_utf xclass)
list(TRANSFORM _files REPLACE "(.+)" "${_pcre2}/pcre2_\\1.c")
add_library(huebench_pcre2 STATIC ${_files} ${_gen}/pcre2_chartables.c)
target_include_directories(huebench_pcre2 PUBLIC ${_gen} PRIVATE ${_pcre2})
target_compile_definitions(huebench_pcre2
  PUBLIC PCRE2_STATIC
  PRIVATE HAVE_CONFIG_H PCRE2_CODE_UNIT_WIDTH=8 SUPPORT_PCRE2_8=1 SUPPORT_UNICODE=1 HAVE_MEMMOVE=1
          HAVE_STDLIB_H=1 HAVE_STRING_H=1 HAVE_LIMITS_H=1 HAVE_INTTYPES_H=1 HAVE_STDINT_H=1)
# Another project's code: its warnings are not ours to fix.
set_property(TARGET huebench_pcre2 PROPERTY COMPILE_OPTIONS -w)
