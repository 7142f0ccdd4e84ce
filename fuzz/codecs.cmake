# The image file library's decoders (the small codecs of our own register theirs in owncodecs.cmake).
foreach(_t bmp jpeg png mng gif pnm xpm jpeg2000 any)
  huebench_fuzz_target(codecs_${_t} SOURCE ${CMAKE_CURRENT_LIST_DIR}/codecs_${_t}_fuzz.cpp
    LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/codecs_${_t})
endforeach()
# The GIF writer: any picture must write and read back (exactly when it has 256 colours or fewer).
huebench_fuzz_target(gif_writer SOURCE ${CMAKE_CURRENT_LIST_DIR}/gif_writer_fuzz.cpp
  LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/gif_writer)
# The decoders that write straight into the bitmap, one target each.
foreach(_pair webp:Webp:webp_codec avif:Avif:avif_codec tiff:Tiff:tiff_reader heif:Heif:heif_reader)
  string(REPLACE ":" ";" _p ${_pair})
  list(GET _p 0 _t)
  list(GET _p 1 _fmt)
  list(GET _p 2 _header)
  huebench_fuzz_target(codecs_${_t} SOURCE ${CMAKE_CURRENT_LIST_DIR}/bitmap_decoder_fuzz.cpp
    LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/codecs_${_t})
  set(_targets replay_codecs_${_t})
  if(HUEBENCH_FUZZ)
    list(APPEND _targets fuzz_codecs_${_t})
  endif()
  foreach(_x ${_targets})
    target_compile_definitions(${_x} PRIVATE DECODER=Decode${_fmt} INFO=Read${_fmt}Info
      DECODER_HEADER="codecs/${_header}.h")
  endforeach()
endforeach()
# The WebP and AVIF writers: any picture writes and reads back.
huebench_fuzz_target(lossy_writer SOURCE ${CMAKE_CURRENT_LIST_DIR}/lossy_writer_fuzz.cpp
  LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/lossy_writer)
