// The capture component's reading of what the capture program sends, and the program's
// cut of a captured datagram: any bytes give an answer, a message kind and a length that
// stay inside what was read.
#include <cstddef>
#include <cstdint>

#include "CaptureProtocol.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t entries = data[0] % 21;  // the first byte picks the request's entry count
    const std::uint8_t* message = data + 1;
    const std::size_t length = size - 1;

    const auto answer = ParseOpenAnswer(message, length, entries);
    if (answer && answer->refused) {
        FUZZ_CHECK(length == 5 && message[0] == CaptureRefusalTag && answer->refusalError > 0);
        FUZZ_CHECK(EncodeRefusal(answer->refusalError) == std::vector<Byte>(message, message + length));
    } else if (answer) {
        FUZZ_CHECK(answer->results.size() == entries);
        FUZZ_CHECK(EncodeOpenReport(answer->results) == std::vector<Byte>(message, message + length));
    }

    if (length > 0) {
        const CaptureMessage m = ReadCaptureMessage(message[0], message + 1, length - 1, entries);
        if (m.kind != CaptureMessage::Invalid) FUZZ_CHECK(m.index >= 0 && std::size_t(m.index) < entries);
        if (m.kind == CaptureMessage::ReadFailure)
            FUZZ_CHECK(m.error > 0 && EncodeReadFailure(m.index, m.error) == std::vector<Byte>(message, message + length));
        if (m.kind == CaptureMessage::Packet) FUZZ_CHECK(!(message[0] & CaptureFailureFlag));
    }

    const std::size_t cut = IpDatagramLength(message, length);
    FUZZ_CHECK(cut <= length);
    if (cut < length) FUZZ_CHECK(cut >= 20 && cut == (std::size_t(message[2]) << 8 | message[3]));
    return 0;
}
