// Any bytes must parse, survive unchanged when nothing is set, and after a write read back the
// written value while every other key keeps its value.
#include "settings/ini_text.h"
#include "settings/settings_keys.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace huebench;

namespace {

struct TProbe {
    const char* Section;
    const char* Key;
    const char* Value;
};

// Short names, so that the fuzzer finds inputs that already hold them.
constexpr TProbe Probes[] = {
    {"S", "k", "1"},
    {"s", "K2", ""},
    {"T", "k", "x = y"},
    {settings::StayOnTop.Section, settings::StayOnTop.Key, "="},
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    TIniText text(input);
    Check(text.Bytes() == input);

    for (const TProbe& p : Probes) {
        if (auto v = text.Find(p.Section, p.Key)) {
            (void)IniBoolValue(v, false);
            (void)ParseIniInteger(*v);
        }
    }

    for (const TProbe& p : Probes) {
        std::optional<std::string> before[std::size(Probes)];
        for (std::size_t i = 0; i < std::size(Probes); ++i)
            before[i] = text.Find(Probes[i].Section, Probes[i].Key);

        text.Set(p.Section, p.Key, p.Value);
        const TIniText reparsed(text.Bytes());
        for (std::size_t i = 0; i < std::size(Probes); ++i) {
            const TProbe& q = Probes[i];
            const auto now = reparsed.Find(q.Section, q.Key);
            Check(now == text.Find(q.Section, q.Key));
            Check(&q == &p ? now == std::string(p.Value) : now == before[i]);
        }
    }
    return 0;
}
