// ParseOpenRequest on any message the capture program may receive: it accepts exactly the
// requests of 1 to 20 entries of 8 bytes with positive, distinct interface indexes, and
// what it accepts encodes back to the same bytes. EntriesAreOwn never accepts an entry
// that is not in the list it is given.
#include <cstddef>
#include <cstdint>
#include <set>

#include "CaptureProtocol.h"
#include "FuzzCheck.h"

namespace {

bool WellFormed(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return false;
    const std::size_t count = data[0];
    if (count == 0 || count > 20 || size != 1 + 8 * count) return false;
    std::set<std::uint32_t> indexes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = data + 1 + 8 * i;
        const std::uint32_t index = std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
        if (index == 0 || index > 0x7FFFFFFF || !indexes.insert(index).second) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto entries = ParseOpenRequest(data, size);
    FUZZ_CHECK(entries.has_value() == WellFormed(data, size));
    if (!entries) return 0;
    FUZZ_CHECK(EncodeOpenRequest(*entries) == std::vector<Byte>(data, data + size));

    // The first entry is the machine's own; any other only when it is the same.
    const std::vector<LocalAddress> own{{(*entries)[0].address, "eth0", (*entries)[0].interfaceIndex}};
    FUZZ_CHECK(EntriesAreOwn({(*entries)[0]}, own));
    for (const CaptureEntry& e : *entries) FUZZ_CHECK(EntriesAreOwn({e}, own) == (e == (*entries)[0]));
    return 0;
}
