#pragma once

// Byte buffers of the definition tables. Every buffer is allocated as an
// array and freed by its receiver with array delete (or release).

#include <corliss_export.h>

class CORLISS_EXPORT CByteAlloc {
public:
    // Each answers 1 on success and 0 when the allocation or the parse fails;
    // on failure the out pointer is left as it was.
    static int alloc(unsigned char** out, int count);
    static int allocRaw(char** out, int count);
    // n bytes from the first 2n characters of hex, two characters a byte.
    static int allocHex(const char* hex, unsigned char** out, int count);
    static int parseHex(const char* hex, unsigned char* buffer, int count);
    // At most count - 1 characters of source and a terminating 0.
    static int allocString(const char* source, char** out, int count);
    static void release(unsigned char* buffer);
    static void release(char* buffer);
};
