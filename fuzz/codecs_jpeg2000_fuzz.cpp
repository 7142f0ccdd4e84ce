/*
 * Holds DecodeJpeg2000 to a positive size and a matching pixel count.
 */
#include "codecs/jpeg2000.h"
#include "codecs_fuzz.h"

HUEBENCH_DECODER_FUZZ_TARGET(huebench::DecodeJpeg2000)
