/*
 * Wraps dlopen and dlsym; a null library handle yields null for any name.
 */
#include "codecs/lazy_library.h"

#include <dlfcn.h>

namespace huebench::lazy {

void* Open(const char* soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* Find(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace huebench::lazy
