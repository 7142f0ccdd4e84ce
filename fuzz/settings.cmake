huebench_fuzz_target(ini_parser SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/ini_parser_fuzz.cpp
  LIBS huebench_settings CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/ini_parser)
huebench_fuzz_target(translation SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/translation_fuzz.cpp
  LIBS huebench_settings CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/translation)
