/*
 * Gives DecodeXpm raw bytes, with no terminating zero added.
 */
#include "codecs/xpm.h"
#include "codecs_fuzz.h"

HUEBENCH_DECODER_FUZZ_TARGET(huebench::DecodeXpm)
