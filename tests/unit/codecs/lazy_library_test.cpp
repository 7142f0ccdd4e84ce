// Libraries opened on first use: a table is whole or null, never half bound, and opening is safe
// from several threads at once.
#include "codecs/lazy_library.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

// Declared only to be named in a table; no library defines it.
extern "C" int huebench_no_such_function(int);

namespace huebench {
namespace {

#define ZLIB_FUNCTIONS(X) X(zlibVersion) X(crc32)
HUEBENCH_LAZY_LIBRARY(TZlib, "libz.so.1", ZLIB_FUNCTIONS)
HUEBENCH_LAZY_LIBRARY(TMissingLibrary, "libhuebench-no-such-library.so.7", ZLIB_FUNCTIONS)

#define ZLIB_AND_MISSING_FUNCTIONS(X) X(zlibVersion) X(huebench_no_such_function)
HUEBENCH_LAZY_LIBRARY(TMissingFunction, "libz.so.1", ZLIB_AND_MISSING_FUNCTIONS)

TEST(LazyLibrary, BindsEveryFunctionOfALibraryThatIsThere)
{
    const TZlib* z = TZlib::Get();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(std::string(z->zlibVersion()), std::string(zlibVersion()));
    const unsigned char bytes[] = "123456789";
    EXPECT_EQ(z->crc32(0, bytes, 9), 0xCBF43926u);
}

TEST(LazyLibrary, MissingLibraryOrFunctionGivesNoTable)
{
    EXPECT_EQ(TMissingLibrary::Get(), nullptr);
    EXPECT_EQ(TMissingLibrary::Get(), nullptr);  // asked again: still null, nothing retried into a crash
    EXPECT_EQ(TMissingFunction::Get(), nullptr);
}

TEST(LazyLibrary, FirstUseFromSeveralThreadsGivesOneTable)
{
    std::vector<const void*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = TZlib::Get(); });
    for (std::thread& t : threads)
        t.join();
    for (const void* p : seen)
        EXPECT_TRUE(p != nullptr && p == TZlib::Get());
}

}  // namespace
}  // namespace huebench
