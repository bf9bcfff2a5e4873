#pragma once
// The printer connection library: one TCP connection at a time to port 9100 of a printer.
#ifdef __cplusplus
extern "C" {
#endif

#define QMNETIO_EXPORT __attribute__((visibility("default")))

// Connects to port 9100 of the printer at address, a numeric IPv4 text ("192.168.123.100";
// no name is ever looked up). connectTimeoutSeconds bounds the wait for the connection,
// sendTimeoutSeconds the wait of each send on a printer that takes no more bytes; values
// below 1 count as 1. A connection still open is closed first. 1 when connected, else 0.
QMNETIO_EXPORT unsigned char QMNetOpen(const char* address, int connectTimeoutSeconds, int sendTimeoutSeconds);
// Sends count bytes in order, zero bytes included. 1 when all went out, else 0.
QMNETIO_EXPORT int QMNetSend(const void* bytes, int count);
// Closes the connection after the bytes sent have gone out. 1 when one was open, else 0.
QMNETIO_EXPORT int QMNetClose(void);

#ifdef __cplusplus
}
#endif
