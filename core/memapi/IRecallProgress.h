#pragma once

// The host's recall progress callback, handed to MAPI_startRecall. The
// sequencer reports through its first two operations only; the first
// argument of each is always 0.

#include <com/com.h>

class IRecallProgress {
public:
    // done of total (always 100); text is a zero-terminated UTF-16 string
    // or null.
    virtual HRESULT progress(int zero, int done, int total, const char16_t* text) = 0;
    // code: 1460 when a receive timed out, E_FAIL when bulk data was bad.
    virtual HRESULT failed(int zero, HRESULT code) = 0;

protected:
    ~IRecallProgress() = default;
};
