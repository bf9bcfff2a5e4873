// A connection library that lacks QMNetClose, for the test that the program then does not start.
extern "C" __attribute__((visibility("default"))) unsigned char QMNetOpen(const char*, int, int) { return 0; }
extern "C" __attribute__((visibility("default"))) int QMNetSend(const void*, int) { return 0; }
