# The image file library's decoders (the small codecs of our own register theirs in owncodecs.cmake).
foreach(_t bmp jpeg png mng gif pnm xpm jpeg2000 any)
  huebench_fuzz_target(codecs_${_t} SOURCE ${CMAKE_CURRENT_LIST_DIR}/codecs_${_t}_fuzz.cpp
    LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/codecs_${_t})
endforeach()
# The GIF writer: any picture must write and read back (exactly when it has 256 colours or fewer).
huebench_fuzz_target(gif_writer SOURCE ${CMAKE_CURRENT_LIST_DIR}/gif_writer_fuzz.cpp
  LIBS huebench_codecs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/gif_writer)
