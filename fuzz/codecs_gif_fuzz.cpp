/*
 * Runs DecodeGif on arbitrary bytes and checks the record it fills.
 */
#include "codecs/qt_codecs.h"
#include "codecs_fuzz.h"

HUEBENCH_DECODER_FUZZ_TARGET(huebench::DecodeGif)
