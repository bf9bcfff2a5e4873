#pragma once
// The messages between the capture component and the capture program, one per
// SOCK_SEQPACKET message. The component sends one open request; the program answers with
// an open report (or a refusal) and then forwards one message per IPv4 packet or failed
// read. Multi-byte numbers are big-endian.
//
//   request   [n = 1..20] n x ([interface index: 4][IPv4 address: 4])
//   report    [0xF0][n] n x ([socket errno: 4][bind errno: 4][buffer errno: 4]), 0 = done
//   refusal   [0xF1][errno: 4]
//   packet    [entry index][IP datagram]
//   failure   [0x80 | entry index][errno: 4]
#include <cstddef>
#include <optional>
#include <vector>

#include "LocalAddresses.h"
#include "SysUtils.h"

constexpr int MaxCaptureEntries = 20;
// The longest request and the longest message the program sends: one index byte and an
// IP datagram of at most 65,535 bytes.
constexpr size_t MaxCaptureRequestSize = 1 + 8 * MaxCaptureEntries;
constexpr size_t MaxCaptureMessageSize = 1 + 65535;

constexpr Byte CaptureReportTag = 0xF0;
constexpr Byte CaptureRefusalTag = 0xF1;
constexpr Byte CaptureFailureFlag = 0x80;

struct CaptureEntry {
    int interfaceIndex = 0;
    String address;  // dotted decimal text
    bool operator==(const CaptureEntry&) const = default;
};

// What the program did for one entry: the errno of each step that failed, else 0.
struct EntryOpenResult {
    int socketError = 0;
    int bindError = 0;   // only tried when the socket exists
    int bufferError = 0;
    bool Captures() const { return socketError == 0 && bindError == 0; }
    bool operator==(const EntryOpenResult&) const = default;
};

// The addresses a capture listens on: one per interface, its first address, in the
// list's order, at most MaxCaptureEntries.
std::vector<CaptureEntry> CaptureEntries(const std::vector<LocalAddress>& addresses);

// Empty when an entry cannot be sent (no entries, too many, an address that is not
// dotted IPv4 text, an interface index that is not positive).
std::vector<Byte> EncodeOpenRequest(const std::vector<CaptureEntry>& entries);
// Nothing for a request of a wrong size, 0 or more than 20 entries, an interface index
// that is not positive, or two entries of one interface.
std::optional<std::vector<CaptureEntry>> ParseOpenRequest(const Byte* bytes, size_t size);
// Whether every entry is one of the machine's own addresses on its interface.
bool EntriesAreOwn(const std::vector<CaptureEntry>& entries, const std::vector<LocalAddress>& own);

std::vector<Byte> EncodeOpenReport(const std::vector<EntryOpenResult>& results);
std::vector<Byte> EncodeRefusal(int error);

// The program's answer to a request.
struct OpenAnswer {
    bool refused = false;
    int refusalError = 0;
    std::vector<EntryOpenResult> results;  // one per requested entry
};
// Nothing for a message that is neither a report for `entries` entries nor a refusal.
std::optional<OpenAnswer> ParseOpenAnswer(const Byte* bytes, size_t size, size_t entries);

// The failure message for entry index's read.
std::vector<Byte> EncodeReadFailure(int index, int error);

// One message after the answer: its first byte (head), then the rest (body).
struct CaptureMessage {
    enum Kind { Packet, ReadFailure, Invalid } kind = Invalid;
    int index = 0;
    int error = 0;  // ReadFailure
};
// entries: how many entries the request had; an index outside them is invalid.
CaptureMessage ReadCaptureMessage(Byte head, const Byte* body, size_t bodySize, size_t entries);

// How many bytes of a read are the IP datagram: the read cut to the IP total length when
// the read is longer (Ethernet pads short frames), never more than the read. A total
// length below a header's 20 bytes is no length (the kernel's largest segments carry 0).
size_t IpDatagramLength(const Byte* read, size_t count);
