/*
 * Checks DecodePngBitmap against the pixel budget and against ReadPngInfo.
 */
#include "codecs/library_codecs.h"
#include "codecs_fuzz.h"

HUEBENCH_BITMAP_FUZZ_TARGET(huebench::DecodePngBitmap, huebench::ReadPngInfo)
