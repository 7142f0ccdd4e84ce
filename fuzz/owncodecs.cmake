# The small codecs: one decoder fuzz target each (small_codec_fuzz.cpp with the codec's name), its
# codec compiled straight in. Seeds in corpus/<format>_decoder/ come from tests/data/make-own-fixtures.
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
foreach(_fmt Tga Pcx Pam Pfm Hdr Dds Psd Jng)
  string(TOLOWER ${_fmt} _lower)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/codecs/fmt_${_lower}.cpp)
    continue()
  endif()
  # A format's own helper files (fmt_<format>_*.cpp) come along with it.
  file(GLOB _parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/codecs/fmt_${_lower}_*.cpp)
  set(_name ${_lower}_decoder)
  huebench_fuzz_target(${_name} SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/small_codec_fuzz.cpp
    LIBS huebench_imaging ZLIB::ZLIB CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${_name})
  set(_targets replay_${_name})
  if(HUEBENCH_FUZZ)
    list(APPEND _targets fuzz_${_name})
  endif()
  foreach(_t ${_targets})
    target_sources(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src/codecs/fmt_${_lower}.cpp ${_parts})
    if(_fmt STREQUAL Jng)  # its JPEG streams go through our JPEG reader
      target_sources(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src/codecs/jpeg_codec.cpp
        ${CMAKE_SOURCE_DIR}/src/codecs/exif_orientation.cpp ${CMAKE_SOURCE_DIR}/src/codecs/image_record.cpp)
      target_link_libraries(${_t} PRIVATE JPEG::JPEG)
    endif()
    target_compile_definitions(${_t} PRIVATE CODEC=${_fmt} CODEC_HEADER="codecs/fmt_${_lower}.h")
  endforeach()
endforeach()
