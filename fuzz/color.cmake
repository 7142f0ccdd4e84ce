# The color text parser: any bytes, any remembered notation, with and without the box update.
huebench_fuzz_target(color_parser SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/color_parser_fuzz.cpp
                     LIBS huebench_color CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/color_parser)
