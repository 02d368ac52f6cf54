#pragma once

// The midiIn/midiOut function set the direct transport is written against:
// device lists with their capabilities, open and close, start, stop and
// reset, short and long messages, buffer headers, and a callback that runs
// on a driver thread. Devices are the in-process virtual devices (see
// VirtualMidiDevice.h) followed by the ports of the real MIDI system
// (MidiBackend.h). A device number is a position in the list as the last
// midiInGetNumDevs / midiOutGetNumDevs call saw it; opening a number finds
// the port again by its name, since the MIDI systems renumber their ports.

#include <corliss_export.h>

#include <cstddef>
#include <cstdint>

typedef uint32_t UINT;
typedef uint32_t MMRESULT;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;
typedef uint32_t DWORD; // the same types as the COM stand-in's
typedef uint16_t WORD;

struct HMIDIIN__;
struct HMIDIOUT__;
typedef HMIDIIN__* HMIDIIN;
typedef HMIDIOUT__* HMIDIOUT;

// Result codes.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;
constexpr MMRESULT MIDIERR_NOTREADY = 67;
constexpr MMRESULT MIDIERR_NODEVICE = 68;

// Callback messages.
constexpr UINT MIM_OPEN = 0x3C1;
constexpr UINT MIM_CLOSE = 0x3C2;
constexpr UINT MIM_DATA = 0x3C3;
constexpr UINT MIM_LONGDATA = 0x3C4;
constexpr UINT MIM_ERROR = 0x3C5;
constexpr UINT MIM_LONGERROR = 0x3C6;
constexpr UINT MOM_OPEN = 0x3C7;
constexpr UINT MOM_CLOSE = 0x3C8;
constexpr UINT MOM_DONE = 0x3C9;

// Open flags.
constexpr DWORD CALLBACK_NULL = 0x00000;
constexpr DWORD CALLBACK_FUNCTION = 0x30000;

// Header flags.
constexpr DWORD MHDR_DONE = 0x1;
constexpr DWORD MHDR_PREPARED = 0x2;
constexpr DWORD MHDR_INQUEUE = 0x4;

// Port names of the real MIDI systems are longer than 32 characters
// ("client:port"), so the name field is wider than on the original platform.
constexpr int MAXPNAMELEN = 128;

struct MIDIHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    MIDIHDR* lpNext;
    DWORD_PTR reserved;
    DWORD dwOffset;
    DWORD_PTR dwReserved[8];
};
typedef MIDIHDR* LPMIDIHDR;

struct MIDIINCAPSW {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char16_t szPname[MAXPNAMELEN];
    DWORD dwSupport;
};

struct MIDIOUTCAPSW {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char16_t szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
};

constexpr WORD MOD_MIDIPORT = 1;

// The function a CALLBACK_FUNCTION open names. Input: MIM_DATA with the
// packed short message (status in the lowest byte) and a time stamp in ms;
// MIM_LONGDATA with the header that was filled. Output: MOM_DONE with the
// header the device has finished with.
typedef void (*MIDICALLBACK)(void* handle, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

CORLISS_EXPORT UINT midiInGetNumDevs();
CORLISS_EXPORT MMRESULT midiInGetDevCapsW(UINT_PTR deviceId, MIDIINCAPSW* caps, UINT size);
CORLISS_EXPORT MMRESULT midiInOpen(HMIDIIN* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
CORLISS_EXPORT MMRESULT midiInClose(HMIDIIN h);
CORLISS_EXPORT MMRESULT midiInPrepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiInUnprepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiInAddBuffer(HMIDIIN h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiInStart(HMIDIIN h);
CORLISS_EXPORT MMRESULT midiInStop(HMIDIIN h);
CORLISS_EXPORT MMRESULT midiInReset(HMIDIIN h);

CORLISS_EXPORT UINT midiOutGetNumDevs();
CORLISS_EXPORT MMRESULT midiOutGetDevCapsW(UINT_PTR deviceId, MIDIOUTCAPSW* caps, UINT size);
CORLISS_EXPORT MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
CORLISS_EXPORT MMRESULT midiOutClose(HMIDIOUT h);
CORLISS_EXPORT MMRESULT midiOutShortMsg(HMIDIOUT h, DWORD msg);
CORLISS_EXPORT MMRESULT midiOutLongMsg(HMIDIOUT h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiOutPrepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiOutUnprepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size);
CORLISS_EXPORT MMRESULT midiOutReset(HMIDIOUT h);

// Whether the device an open handle was opened on is still there: false
// once a virtual device is unplugged or a port of the MIDI system has gone,
// also when a port of the same name has come since (the handle's connection
// went with the first; opening the device again reaches the new one). False
// for a handle that is not open.
CORLISS_EXPORT bool midiInReachesDevice(HMIDIIN h);
CORLISS_EXPORT bool midiOutReachesDevice(HMIDIOUT h);

// Text of the last failure on this thread (empty when none): why a device
// would not open or a message was refused.
CORLISS_EXPORT const char* midiLastErrorText();

// Header flags are shared between the caller and the driver thread.
inline DWORD midiHeaderFlags(const MIDIHDR* hdr)
{
    return __atomic_load_n(&hdr->dwFlags, __ATOMIC_ACQUIRE);
}
inline void midiSetHeaderFlags(MIDIHDR* hdr, DWORD flags)
{
    __atomic_store_n(&hdr->dwFlags, flags, __ATOMIC_RELEASE);
}
