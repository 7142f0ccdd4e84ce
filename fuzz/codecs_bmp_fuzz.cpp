/*
 * Fuzzes the DecodeBmp that fills a record, not a bitmap.
 */
#include "codecs/fmt_bmp.h"
#include "codecs_fuzz.h"

HUEBENCH_DECODER_FUZZ_TARGET(huebench::DecodeBmp)
