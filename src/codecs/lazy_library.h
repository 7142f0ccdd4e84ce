#pragma once
// Shared libraries opened on first use. The image libraries that most runs never touch (HEIF,
// AVIF, TIFF, JPEG 2000, WebP) and their encoders' own dependencies cost more to map and relocate
// at every start than the rest of the program; they are opened when a file of theirs is met.
//
// A library's functions are written once as an X-list and typed from the library's own header:
//
//   #define HUEBENCH_ZLIB_FUNCTIONS(X) X(zlibVersion) X(deflate)
//   HUEBENCH_LAZY_LIBRARY(TZlib, "libz.so.1", HUEBENCH_ZLIB_FUNCTIONS)
//   if (const TZlib* z = TZlib::Get()) z->deflate(...);
//
// Get() is null when the library or any of its functions is missing; a caller fails as on a file
// it cannot read.

namespace huebench::lazy {

// The library opened by its SONAME (every symbol bound now, none made global), kept for the life of
// the process; null when it cannot be opened.
void* Open(const char* soname);
// The address of the library's function; null when it has none.
void* Find(void* library, const char* name);

template <class TFunction> bool Bind(void* library, const char* name, TFunction& slot)
{
    slot = reinterpret_cast<TFunction>(Find(library, name));
    return slot != nullptr;
}

}  // namespace huebench::lazy

#define HUEBENCH_LAZY_SLOT(fn) decltype(&::fn) fn = nullptr;
#define HUEBENCH_LAZY_BIND(fn) ok = ::huebench::lazy::Bind(library, #fn, table.fn) && ok;

// A struct with one pointer per function of LIST and a static Get(): the first call, from whichever
// thread, opens the library and binds them all.
#define HUEBENCH_LAZY_LIBRARY(Name, soname, LIST)                                                            \
    struct Name {                                                                                            \
        LIST(HUEBENCH_LAZY_SLOT)                                                                             \
        static const Name* Get()                                                                             \
        {                                                                                                    \
            static const Name* const loaded = []() -> const Name* {                                          \
                void* const library = ::huebench::lazy::Open(soname);                                        \
                if (!library)                                                                                \
                    return nullptr;                                                                          \
                static Name table;                                                                           \
                bool ok = true;                                                                              \
                LIST(HUEBENCH_LAZY_BIND)                                                                     \
                return ok ? &table : nullptr;                                                                \
            }();                                                                                             \
            return loaded;                                                                                   \
        }                                                                                                    \
    };
