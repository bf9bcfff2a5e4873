#pragma once
// The printer connection library: one TCP connection at a time to port 9100 of a printer.
#ifdef __cplusplus
extern "C" {
#endif

#define QMNETIO_EXPORT __attribute__((visibility("default")))

// Connects to port 9100 of the printer at address, a numeric IPv4 text ("192.168.123.100";
// no name is ever looked up; 0.0.0.0/8, which would reach this computer itself, is refused).
// connectTimeoutSeconds bounds the wait for the connection, sendTimeoutSeconds each
// QMNetSend and QMNetClose as a whole; values below 1 count as 1. A connection still open
// is closed first. 1 when connected, else 0.
QMNETIO_EXPORT unsigned char QMNetOpen(const char* address, int connectTimeoutSeconds, int sendTimeoutSeconds);
// Sends count bytes in order, zero bytes included. 1 when all went out within the send
// time-out, else 0; after a 0 the connection takes nothing more.
QMNETIO_EXPORT int QMNetSend(const void* bytes, int count);
// Closes the connection once the printer has taken every byte sent (what it sent is
// dropped). 1 when it did; 0 when nothing was open, a send failed or the printer did not
// take the rest within the send time-out, and the connection is then reset.
QMNETIO_EXPORT int QMNetClose(void);

#ifdef __cplusplus
}
#endif
