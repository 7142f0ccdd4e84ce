# The BMP reader (clipboard stream and files), compiled straight in so libFuzzer sees its branches.
# Seeds in corpus/bmp_reader/ come from make_bmp_seeds.py.
huebench_fuzz_target(bmp_reader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/bmp_reader_fuzz.cpp
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/bmp_reader)
set(_targets replay_bmp_reader)
if(HUEBENCH_FUZZ)
  list(APPEND _targets fuzz_bmp_reader)
endif()
foreach(_t ${_targets})
  target_sources(${_t} PRIVATE ${CMAKE_SOURCE_DIR}/src/imaging/bmp.cpp ${CMAKE_SOURCE_DIR}/src/imaging/bmp_writer.cpp
    ${CMAKE_SOURCE_DIR}/src/imaging/bitmap32.cpp
    ${CMAKE_SOURCE_DIR}/src/imaging/file_io.cpp)
  target_link_libraries(${_t} PRIVATE huebench_os)
endforeach()
