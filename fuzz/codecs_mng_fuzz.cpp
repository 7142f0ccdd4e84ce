/*
 * Aborts when DecodeMng accepts input but its record is inconsistent.
 */
#include "codecs/mng_reader.h"
#include "codecs_fuzz.h"

HUEBENCH_DECODER_FUZZ_TARGET(huebench::DecodeMng)
