#pragma once
// The program's own messages and captions by resource name; the translation replaces them.
#include "l10n/resource_strings.h"
