/*
 * Turns the capture messages into bytes and back, for both ends of the socket pair. Each Encode
 * function builds one whole message, and its parser accepts only the exact size that the count or
 * tag implies before reading further. Results and packets name an entry by its position in the
 * request alone, so both sides must keep the request's order. Nothing here does I/O or keeps state
 * between calls.
 */
#include "CaptureProtocol.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t kEntrySize = 8;
constexpr size_t kResultSize = 12;

void Put32(std::vector<Byte>& out, uint32_t value)
{
    // Highest byte first, so 258 goes out as 00 00 01 02. The shift has to be signed: the loop
    // ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(Byte(value >> shift));
}

uint32_t Get32(const Byte* at)
{
    // Widened before shifting: a byte promotes to int, where a top byte of 0x80 or more would run
    // into the sign bit.
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

// An errno travels as 4 bytes; anything that is not a positive int is no error number.
int ErrorFrom(const Byte* at)
{
    const uint32_t value = Get32(at);
    // The -1 lets callers reject such a value with a plain sign test.
    return value > 0x7FFFFFFF ? -1 : int(value);
}

String Dotted(const Byte* at)
{
    return IntToStr(at[0]) + "." + IntToStr(at[1]) + "." + IntToStr(at[2]) + "." + IntToStr(at[3]);
}

}  // namespace

std::vector<CaptureEntry> CaptureEntries(const std::vector<LocalAddress>& addresses)
{
    std::vector<CaptureEntry> entries;
    for (const LocalAddress& a : addresses) {
        // Counts distinct interfaces, not addresses; interfaces past the limit are left out
        // without an error.
        if (int(entries.size()) == MaxCaptureEntries) break;
        const bool seen = std::any_of(entries.begin(), entries.end(),
                                      [&](const CaptureEntry& e) { return e.interfaceIndex == a.interfaceIndex; });
        if (!seen) entries.push_back({a.interfaceIndex, a.address});
    }
    return entries;
}

std::vector<Byte> EncodeOpenRequest(const std::vector<CaptureEntry>& entries)
{
    if (entries.empty() || entries.size() > size_t(MaxCaptureEntries)) return {};
    std::vector<Byte> out{Byte(entries.size())};
    for (const CaptureEntry& e : entries) {
        in_addr address{};
        // One bad entry empties the whole message, as leaving it out would shift the positions of
        // those after it.
        if (e.interfaceIndex <= 0 || inet_pton(AF_INET, e.address.c_str(), &address) != 1) return {};
        Put32(out, uint32_t(e.interfaceIndex));
        // inet_pton already stores the address in network order, so its bytes are copied as they
        // lie; Put32 would reverse them on a little-endian host.
        const auto* bytes = reinterpret_cast<const Byte*>(&address.s_addr);
        out.insert(out.end(), bytes, bytes + 4);
    }
    return out;
}

std::optional<std::vector<CaptureEntry>> ParseOpenRequest(const Byte* bytes, size_t size)
{
    if (!bytes || size == 0) return std::nullopt;
    const size_t count = bytes[0];
    // The exact size keeps every read below inside the message: two entries need 1 + 2 * 8 = 17
    // bytes.
    if (count == 0 || count > size_t(MaxCaptureEntries) || size != 1 + count * kEntrySize) return std::nullopt;
    std::vector<CaptureEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const Byte* at = bytes + 1 + i * kEntrySize;
        const uint32_t index = Get32(at);
        // Checked while still unsigned, so the casts to int below cannot turn negative.
        if (index == 0 || index > 0x7FFFFFFF) return std::nullopt;
        const bool repeated = std::any_of(entries.begin(), entries.end(),
                                          [&](const CaptureEntry& e) { return e.interfaceIndex == int(index); });
        if (repeated) return std::nullopt;
        entries.push_back({int(index), Dotted(at + 4)});
    }
    return entries;
}

bool EntriesAreOwn(const std::vector<CaptureEntry>& entries, const std::vector<LocalAddress>& own)
{
    // Index and address must match in the same element. An empty request would pass, but
    // ParseOpenRequest has already turned that away.
    return std::all_of(entries.begin(), entries.end(), [&](const CaptureEntry& e) {
        return std::any_of(own.begin(), own.end(), [&](const LocalAddress& a) {
            return a.interfaceIndex == e.interfaceIndex && a.address == e.address;
        });
    });
}

std::vector<Byte> EncodeOpenReport(const std::vector<EntryOpenResult>& results)
{
    std::vector<Byte> out{CaptureReportTag, Byte(results.size())};
    for (const EntryOpenResult& r : results) {
        Put32(out, uint32_t(r.socketError));
        Put32(out, uint32_t(r.bindError));
        Put32(out, uint32_t(r.bufferError));
    }
    return out;
}

std::vector<Byte> EncodeRefusal(int error)
{
    std::vector<Byte> out{CaptureRefusalTag};
    Put32(out, uint32_t(error));
    return out;
}

std::optional<OpenAnswer> ParseOpenAnswer(const Byte* bytes, size_t size, size_t entries)
{
    if (!bytes || size == 0) return std::nullopt;
    OpenAnswer answer;
    if (bytes[0] == CaptureRefusalTag) {
        if (size != 5) return std::nullopt;
        answer.refused = true;
        answer.refusalError = ErrorFrom(bytes + 1);
        // A refusal has to carry a real error number; 0 is rejected as well.
        if (answer.refusalError <= 0) return std::nullopt;
        return answer;
    }
    // The size is tested before bytes[1] is read. A report on two entries is 2 + 2 * 12 = 26
    // bytes.
    if (bytes[0] != CaptureReportTag || size < 2 || bytes[1] != entries || size != 2 + entries * kResultSize)
        return std::nullopt;
    for (size_t i = 0; i < entries; ++i) {
        const Byte* at = bytes + 2 + i * kResultSize;
        EntryOpenResult r{ErrorFrom(at), ErrorFrom(at + 4), ErrorFrom(at + 8)};
        if (r.socketError < 0 || r.bindError < 0 || r.bufferError < 0) return std::nullopt;
        answer.results.push_back(r);
    }
    return answer;
}

std::vector<Byte> EncodeReadFailure(int index, int error)
{
    std::vector<Byte> out{Byte(CaptureFailureFlag | index)};
    Put32(out, uint32_t(error));
    return out;
}

CaptureMessage ReadCaptureMessage(Byte head, const Byte* body, size_t bodySize, size_t entries)
{
    CaptureMessage m;
    // Clears the flag bit: 0x83 is a failed read of entry 3. A stray report tag, 0xF0, gives 112
    // and fails the range check.
    m.index = head & ~CaptureFailureFlag;
    if (size_t(m.index) >= entries) return {};
    if (!(head & CaptureFailureFlag)) {
        m.kind = CaptureMessage::Packet;
        return m;
    }
    if (bodySize != 4) return {};
    m.error = ErrorFrom(body);
    if (m.error <= 0) return {};
    m.kind = CaptureMessage::ReadFailure;
    return m;
}

size_t IpDatagramLength(const Byte* read, size_t count)
{
    if (count < 4) return count;
    const size_t total = size_t(read[2]) << 8 | read[3];
    // A 46-byte read whose total length says 40 is cut to 40; a total of 0, or one beyond the
    // read, leaves the count as it is.
    return total >= 20 && total < count ? total : count;
}
