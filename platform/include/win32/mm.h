// Declarations of wave, MIDI and mmio.
#pragma once

#include <win32/types.h>

typedef UINT MMRESULT;

#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_BADERRNUM 9
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define MMSYSERR_HANDLEBUSY 12
#define MMSYSERR_INVALIDALIAS 13
#define MMSYSERR_BADDB 14
#define MMSYSERR_KEYNOTFOUND 15
#define MMSYSERR_READERROR 16
#define MMSYSERR_WRITEERROR 17
#define MMSYSERR_DELETEERROR 18
#define MMSYSERR_VALNOTFOUND 19
#define MMSYSERR_NODRIVERCB 20
#define MMSYSERR_MOREDATA 21
#define MMSYSERR_LASTERROR 21

#define WAVERR_BASE 32
#define WAVERR_BADFORMAT (WAVERR_BASE + 0)
#define WAVERR_STILLPLAYING (WAVERR_BASE + 1)
#define WAVERR_UNPREPARED (WAVERR_BASE + 2)
#define WAVERR_SYNC (WAVERR_BASE + 3)
#define WAVERR_LASTERROR (WAVERR_BASE + 3)

#define MIDIERR_BASE 64
#define MIDIERR_UNPREPARED (MIDIERR_BASE + 0)
#define MIDIERR_STILLPLAYING (MIDIERR_BASE + 1)
#define MIDIERR_NOMAP (MIDIERR_BASE + 2)
#define MIDIERR_NOTREADY (MIDIERR_BASE + 3)
#define MIDIERR_NODEVICE (MIDIERR_BASE + 4)
#define MIDIERR_INVALIDSETUP (MIDIERR_BASE + 5)
#define MIDIERR_BADOPENMODE (MIDIERR_BASE + 6)
#define MIDIERR_DONT_CONTINUE (MIDIERR_BASE + 7)
#define MIDIERR_LASTERROR (MIDIERR_BASE + 7)

#define MAXPNAMELEN 32
#define MAXERRORLENGTH 256
typedef UINT MMVERSION;

// Driver messages: window callbacks receive the MM_ forms as posted
// messages, function callbacks the short forms.
#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define MM_WIM_OPEN 0x3BE
#define MM_WIM_CLOSE 0x3BF
#define MM_WIM_DATA 0x3C0
#define MM_MIM_OPEN 0x3C1
#define MM_MIM_CLOSE 0x3C2
#define MM_MIM_DATA 0x3C3
#define MM_MIM_LONGDATA 0x3C4
#define MM_MIM_ERROR 0x3C5
#define MM_MIM_LONGERROR 0x3C6
#define MM_MOM_OPEN 0x3C7
#define MM_MOM_CLOSE 0x3C8
#define MM_MOM_DONE 0x3C9
#define WOM_OPEN MM_WOM_OPEN
#define WOM_CLOSE MM_WOM_CLOSE
#define WOM_DONE MM_WOM_DONE
#define WIM_OPEN MM_WIM_OPEN
#define WIM_CLOSE MM_WIM_CLOSE
#define WIM_DATA MM_WIM_DATA
#define MIM_OPEN MM_MIM_OPEN
#define MIM_CLOSE MM_MIM_CLOSE
#define MIM_DATA MM_MIM_DATA
#define MIM_LONGDATA MM_MIM_LONGDATA
#define MIM_ERROR MM_MIM_ERROR
#define MIM_LONGERROR MM_MIM_LONGERROR
#define MOM_OPEN MM_MOM_OPEN
#define MOM_CLOSE MM_MOM_CLOSE
#define MOM_DONE MM_MOM_DONE

// Callback kinds in the open flags.
#define CALLBACK_TYPEMASK 0x00070000l
#define CALLBACK_NULL 0x00000000l
#define CALLBACK_WINDOW 0x00010000l
#define CALLBACK_TASK 0x00020000l
#define CALLBACK_THREAD CALLBACK_TASK
#define CALLBACK_FUNCTION 0x00030000l
#define CALLBACK_EVENT 0x00050000l
typedef void(CALLBACK *DRVCALLBACK)(HANDLE device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                    DWORD_PTR param2);
typedef DRVCALLBACK *LPDRVCALLBACK;

typedef struct mmtime_tag {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
    DWORD ticks;
    struct {
      BYTE hour, min, sec, frame, fps, dummy;
      BYTE pad[2];
    } smpte;
    struct {
      DWORD songptrpos;
    } midi;
  } u;
} MMTIME, *PMMTIME, *LPMMTIME;
#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004
#define TIME_SMPTE 0x0008
#define TIME_MIDI 0x0010
#define TIME_TICKS 0x0020

// ---------------------------------------------------------------------------
// Wave formats. The records are packed as in files and drivers: 18 bytes
// for WAVEFORMATEX, 16 for PCMWAVEFORMAT, 40 for WAVEFORMATEXTENSIBLE.
// ---------------------------------------------------------------------------
#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_IEEE_FLOAT 3
#define WAVE_FORMAT_EXTENSIBLE 0xFFFE

#pragma pack(push, 1)
typedef struct waveformat_tag {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
} WAVEFORMAT, *PWAVEFORMAT, *LPWAVEFORMAT;
typedef struct pcmwaveformat_tag {
  WAVEFORMAT wf;
  WORD wBitsPerSample;
} PCMWAVEFORMAT, *PPCMWAVEFORMAT, *LPPCMWAVEFORMAT;
typedef struct tWAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
} WAVEFORMATEX, *PWAVEFORMATEX, *LPWAVEFORMATEX;
typedef const WAVEFORMATEX *LPCWAVEFORMATEX;
typedef struct {
  WAVEFORMATEX Format;
  union {
    WORD wValidBitsPerSample;
    WORD wSamplesPerBlock;
    WORD wReserved;
  } Samples;
  DWORD dwChannelMask;
  GUID SubFormat;
} WAVEFORMATEXTENSIBLE, *PWAVEFORMATEXTENSIBLE, *LPWAVEFORMATEXTENSIBLE;
#pragma pack(pop)

#define SPEAKER_FRONT_LEFT 0x1
#define SPEAKER_FRONT_RIGHT 0x2
// The sub-formats {00000001-0000-0010-8000-00AA00389B71} (integer PCM) and
// {00000003-...} (IEEE float).
#define W32_KSDATAFORMAT_SUBTYPE(n) {(n), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}
static const GUID KSDATAFORMAT_SUBTYPE_PCM = W32_KSDATAFORMAT_SUBTYPE(0x00000001);
static const GUID KSDATAFORMAT_SUBTYPE_IEEE_FLOAT = W32_KSDATAFORMAT_SUBTYPE(0x00000003);

// ---------------------------------------------------------------------------
// Wave devices. Device 0 in both directions is the built-in loopback sound
// card (see below); devices of the ALSA backend follow it.
// ---------------------------------------------------------------------------
DECLARE_HANDLE(HWAVEIN);
DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEIN *LPHWAVEIN;
typedef HWAVEOUT *LPHWAVEOUT;
typedef DRVCALLBACK WAVECALLBACK;
typedef WAVECALLBACK *LPWAVECALLBACK;

#define WAVE_MAPPER ((UINT)-1)
// waveInOpen / waveOutOpen flags
#define WAVE_FORMAT_QUERY 0x0001
#define WAVE_ALLOWSYNC 0x0002
#define WAVE_MAPPED 0x0004
#define WAVE_FORMAT_DIRECT 0x0008

// The size of this record is this platform's (pointers are 64-bit).
typedef struct wavehdr_tag {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  struct wavehdr_tag *lpNext;
  DWORD_PTR reserved;
} WAVEHDR, *PWAVEHDR, *LPWAVEHDR;
#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

// Standard formats in dwFormats: rate 1 = 11025, 2 = 22050, 4 = 44100,
// 48 = 48000, 96 = 96000; M/S mono/stereo; 08/16 bits.
#define WAVE_INVALIDFORMAT 0x00000000
#define WAVE_FORMAT_1M08 0x00000001
#define WAVE_FORMAT_1S08 0x00000002
#define WAVE_FORMAT_1M16 0x00000004
#define WAVE_FORMAT_1S16 0x00000008
#define WAVE_FORMAT_2M08 0x00000010
#define WAVE_FORMAT_2S08 0x00000020
#define WAVE_FORMAT_2M16 0x00000040
#define WAVE_FORMAT_2S16 0x00000080
#define WAVE_FORMAT_4M08 0x00000100
#define WAVE_FORMAT_4S08 0x00000200
#define WAVE_FORMAT_4M16 0x00000400
#define WAVE_FORMAT_4S16 0x00000800
#define WAVE_FORMAT_44M08 WAVE_FORMAT_4M08
#define WAVE_FORMAT_44S08 WAVE_FORMAT_4S08
#define WAVE_FORMAT_44M16 WAVE_FORMAT_4M16
#define WAVE_FORMAT_44S16 WAVE_FORMAT_4S16
#define WAVE_FORMAT_48M08 0x00001000
#define WAVE_FORMAT_48S08 0x00002000
#define WAVE_FORMAT_48M16 0x00004000
#define WAVE_FORMAT_48S16 0x00008000
#define WAVE_FORMAT_96M08 0x00010000
#define WAVE_FORMAT_96S08 0x00020000
#define WAVE_FORMAT_96M16 0x00040000
#define WAVE_FORMAT_96S16 0x00080000

#define WAVECAPS_PITCH 0x0001
#define WAVECAPS_PLAYBACKRATE 0x0002
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008
#define WAVECAPS_SYNC 0x0010
#define WAVECAPS_SAMPLEACCURATE 0x0020

typedef struct tagWAVEINCAPSA {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
} WAVEINCAPSA, WAVEINCAPS, *PWAVEINCAPS, *LPWAVEINCAPS;
typedef struct tagWAVEOUTCAPSA {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
  DWORD dwSupport;
} WAVEOUTCAPSA, WAVEOUTCAPS, *PWAVEOUTCAPS, *LPWAVEOUTCAPS;

// Device ids may also be the handle of an open device of the same direction.
W32_API UINT waveInGetNumDevs(void);
W32_API MMRESULT waveInGetDevCapsA(UINT_PTR deviceId, LPWAVEINCAPS caps, UINT size);
// Opens a device for recording. WAVE_FORMAT_QUERY only asks whether the
// format is supported and opens nothing (the handle may be NULL). Callbacks:
// CALLBACK_NULL, CALLBACK_WINDOW (posted MM_WIM_* messages, wParam the
// handle, lParam the WAVEHDR* for MM_WIM_DATA), CALLBACK_FUNCTION (called on
// a driver thread with WIM_*), CALLBACK_THREAD (posted to the thread).
// CALLBACK_EVENT is not offered here: MMSYSERR_NOTSUPPORTED.
// Errors: MMSYSERR_BADDEVICEID, MMSYSERR_ALLOCATED (the device is open
// already), WAVERR_BADFORMAT, MMSYSERR_INVALPARAM (no format, no handle
// pointer, a window that does not exist), MMSYSERR_INVALFLAG.
W32_API MMRESULT waveInOpen(LPHWAVEIN handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                            DWORD_PTR instance, DWORD flags);
// Fails with WAVERR_STILLPLAYING while buffers are queued.
W32_API MMRESULT waveInClose(HWAVEIN handle);
W32_API MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
// WAVERR_STILLPLAYING while the header is queued.
W32_API MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
// WAVERR_UNPREPARED for a header not prepared, WAVERR_STILLPLAYING for one
// already queued.
W32_API MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size);
W32_API MMRESULT waveInStart(HWAVEIN handle);
// Returns the current buffer (partly filled) done; empty buffers stay queued.
W32_API MMRESULT waveInStop(HWAVEIN handle);
// Returns every queued buffer done, in order; the position goes back to 0.
W32_API MMRESULT waveInReset(HWAVEIN handle);
// TIME_BYTES, TIME_SAMPLES and TIME_MS; any other kind is answered in bytes.
W32_API MMRESULT waveInGetPosition(HWAVEIN handle, LPMMTIME time, UINT size);
W32_API MMRESULT waveInGetErrorTextA(MMRESULT error, LPSTR text, UINT size);
#define waveInGetDevCaps waveInGetDevCapsA
#define waveInGetErrorText waveInGetErrorTextA

W32_API UINT waveOutGetNumDevs(void);
W32_API MMRESULT waveOutGetDevCapsA(UINT_PTR deviceId, LPWAVEOUTCAPS caps, UINT size);
// As waveInOpen, with MM_WOM_* / WOM_* messages.
W32_API MMRESULT waveOutOpen(LPHWAVEOUT handle, UINT deviceId, LPCWAVEFORMATEX format, DWORD_PTR callback,
                             DWORD_PTR instance, DWORD flags);
W32_API MMRESULT waveOutClose(HWAVEOUT handle);
W32_API MMRESULT waveOutPrepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
W32_API MMRESULT waveOutUnprepareHeader(HWAVEOUT handle, LPWAVEHDR header, UINT size);
// Queues a buffer for playing. The samples are read from the buffer as they
// play, so changing them in place is heard. A WHDR_BEGINLOOP buffer starts a
// loop that the WHDR_ENDLOOP buffer closes; the loop plays dwLoops times
// (of the first buffer; 0 counts as once) and its buffers come back when it
// has finished.
W32_API MMRESULT waveOutWrite(HWAVEOUT handle, LPWAVEHDR header, UINT size);
W32_API MMRESULT waveOutPause(HWAVEOUT handle);
W32_API MMRESULT waveOutRestart(HWAVEOUT handle);
// Returns every queued buffer done, in order; the position goes back to 0.
W32_API MMRESULT waveOutReset(HWAVEOUT handle);
// Ends a loop after the pass that is playing.
W32_API MMRESULT waveOutBreakLoop(HWAVEOUT handle);
W32_API MMRESULT waveOutGetPosition(HWAVEOUT handle, LPMMTIME time, UINT size);
W32_API MMRESULT waveOutGetErrorTextA(MMRESULT error, LPSTR text, UINT size);
#define waveOutGetDevCaps waveOutGetDevCapsA
#define waveOutGetErrorText waveOutGetErrorTextA

// The loopback sound card: wave device 0 in both directions, always there.
// It takes PCM (WAVE_FORMAT_PCM or the extensible form with the PCM or float
// sub-format) of 1 or 2 channels, 8, 16, 24 or 32-bit containers (valid bits
// of 8, 9 to 16, 17 to 24 and 17 to 32 respectively; float 32-bit), at 4000,
// 5512, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400
// and 192000 Hz. One open per direction. What plays on its output comes back
// on its input: the right input is the played right channel unchanged (the
// reference, which the analyzer takes from its second channel), the left
// input is the played left channel through a simulated system under test
// (delay, gain, a peaking equaliser) as a measurement microphone hears it, and both
// inputs carry a noise floor. A mono output feeds both channels; a mono input
// records the left. When the two directions run at different rates, each
// recorded frame takes the played frame sounding at its time.
// Its buffers complete on the one clock: under the manual clock every move
// of the clock completes exactly the buffers that the time passed allows (a
// move back starts the count again from there); on the real clock a thread
// of the card looks at the clock every 5 ms.
// The system under test is read from the environment variable KA_LOOPBACK
// when the input opens, as comma-separated key=value pairs:
//   delay_ms  delay of the left input, 0 .. 2000 ms, fractions of a sample
//             interpolated linearly (default 0)
//   gain_db   gain of the left input, -120 .. 40 dB (default 0)
//   eq_hz     centre of the peaking filter, 10 .. 96000 Hz, at most 0.45 x rate (default 1000)
//   eq_db     gain of the peaking filter at its centre, -40 .. 40 dB (default 0: off)
//   eq_q      quality of the peaking filter, 0.1 .. 50 (default 1.4)
//   noise_db  RMS level of the white noise floor on both inputs, relative to
//             full scale, -1000 .. 0 dB (default -110; -200 and below: none)
//   source_db RMS level of a program source, white noise added to both played
//             channels before the system, as a mixing console feeding the
//             system and the reference input would: -1000 .. 0 dB (default
//             -1000; -200 and below: none)
// Unknown keys and values out of range are logged and ignored.
#define W32_LOOPBACK_ENV "KA_LOOPBACK"

// ALSA devices follow the loopback card when the ALSA backend is built:
// "ALSA default" when the machine has a sound card, each card's devices, then
// the ALSA device names listed in the environment variable KA_ALSA_DEVICES
// (comma-separated, e.g. "null"). The lists are read again by
// waveInGetNumDevs and waveOutGetNumDevs.

// Test seam: wave devices that answer capability and format queries only
// (a real open fails with MMSYSERR_NODRIVER), listed after every other device
// of their direction until removed. `accepts` decides each format query.
typedef struct {
  DWORD rate;
  WORD channels;
  WORD containerBits;
  WORD validBits;
  BOOL extensible;  // asked with the extensible record
  BOOL isFloat;
} W32WaveFormatInfo;
typedef BOOL (*W32WaveFormatFilter)(void *context, const W32WaveFormatInfo *format);
W32_API void W32WaveAddQueryDevice(BOOL input, const char *name, W32WaveFormatFilter accepts, void *context);
W32_API void W32WaveRemoveQueryDevices(void);

// ---------------------------------------------------------------------------
// MIDI devices. Virtual ports come first (W32_MIDI_VIRTUAL_PORTS of them, in
// and out, named "Virtual MIDI 1" ...), then the ALSA raw MIDI devices
// (/dev/snd/midiC*D*, or the folder in KA_RAWMIDI_DIR) present when
// midiInGetNumDevs or midiOutGetNumDevs was last called.
// ---------------------------------------------------------------------------
DECLARE_HANDLE(HMIDIIN);
DECLARE_HANDLE(HMIDIOUT);
typedef HMIDIIN *LPHMIDIIN;
typedef HMIDIOUT *LPHMIDIOUT;
typedef DRVCALLBACK MIDICALLBACK;
typedef MIDICALLBACK *LPMIDICALLBACK;
#define MIDI_MAPPER ((UINT)-1)
#define MIDI_IO_STATUS 0x00000020L

// The size of this record is this platform's (pointers are 64-bit).
typedef struct midihdr_tag {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  struct midihdr_tag *lpNext;
  DWORD_PTR reserved;
  DWORD dwOffset;
  DWORD_PTR dwReserved[8];
} MIDIHDR, *PMIDIHDR, *LPMIDIHDR;
#define MHDR_DONE 0x00000001
#define MHDR_PREPARED 0x00000002
#define MHDR_INQUEUE 0x00000004
#define MHDR_ISSTRM 0x00000008

#define MOD_MIDIPORT 1
#define MOD_SYNTH 2
#define MOD_SQSYNTH 3
#define MOD_FMSYNTH 4
#define MOD_MAPPER 5
#define MOD_WAVETABLE 6
#define MOD_SWSYNTH 7
#define MIDICAPS_VOLUME 0x0001
#define MIDICAPS_LRVOLUME 0x0002
#define MIDICAPS_CACHE 0x0004
#define MIDICAPS_STREAM 0x0008

typedef struct tagMIDIINCAPSA {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  DWORD dwSupport;
} MIDIINCAPSA, MIDIINCAPS, *PMIDIINCAPS, *LPMIDIINCAPS;
typedef struct tagMIDIOUTCAPSA {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  CHAR szPname[MAXPNAMELEN];
  WORD wTechnology;
  WORD wVoices;
  WORD wNotes;
  WORD wChannelMask;
  DWORD dwSupport;
} MIDIOUTCAPSA, MIDIOUTCAPS, *PMIDIOUTCAPS, *LPMIDIOUTCAPS;

W32_API UINT midiInGetNumDevs(void);
W32_API MMRESULT midiInGetDevCapsA(UINT_PTR deviceId, LPMIDIINCAPS caps, UINT size);
// Callbacks as for wave devices. MM_MIM_DATA: wParam the handle, lParam the
// short message (status in the low byte, then data 1 and data 2);
// MM_MIM_LONGDATA: lParam the MIDIHDR* of a filled or returned buffer;
// MM_MIM_LONGERROR likewise for a system-exclusive message cut short.
// Function callbacks get the milliseconds since midiInStart as param2.
// MMSYSERR_ALLOCATED when the device is open already.
W32_API MMRESULT midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                            DWORD flags);
// MIDIERR_STILLPLAYING while buffers are queued.
W32_API MMRESULT midiInClose(HMIDIIN handle);
W32_API MMRESULT midiInPrepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT size);
W32_API MMRESULT midiInUnprepareHeader(HMIDIIN handle, LPMIDIHDR header, UINT size);
// Queues a buffer for system-exclusive input (MIDIERR_UNPREPARED,
// MIDIERR_STILLPLAYING as for wave buffers). A buffer comes back when it is
// full or the message ends with 0xF7; without a buffer such input is lost.
W32_API MMRESULT midiInAddBuffer(HMIDIIN handle, LPMIDIHDR header, UINT size);
// Input arrives only between midiInStart and midiInStop/midiInReset.
W32_API MMRESULT midiInStart(HMIDIIN handle);
// Returns a partly filled current buffer; empty buffers stay queued.
W32_API MMRESULT midiInStop(HMIDIIN handle);
// Returns every queued buffer done (MM_MIM_LONGDATA each), in order.
W32_API MMRESULT midiInReset(HMIDIIN handle);
W32_API MMRESULT midiInGetErrorTextA(MMRESULT error, LPSTR text, UINT size);
#define midiInGetDevCaps midiInGetDevCapsA
#define midiInGetErrorText midiInGetErrorTextA

W32_API UINT midiOutGetNumDevs(void);
W32_API MMRESULT midiOutGetDevCapsA(UINT_PTR deviceId, LPMIDIOUTCAPS caps, UINT size);
W32_API MMRESULT midiOutOpen(LPHMIDIOUT handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                             DWORD flags);
W32_API MMRESULT midiOutClose(HMIDIOUT handle);
// Sends status | data1 << 8 | data2 << 16; the message's length follows from
// the status (a data byte first continues the last status).
W32_API MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message);
W32_API MMRESULT midiOutPrepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);
W32_API MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, LPMIDIHDR header, UINT size);
// Sends the buffer's dwBufferLength bytes before returning; the header is
// then done and MM_MOM_DONE follows.
W32_API MMRESULT midiOutLongMsg(HMIDIOUT handle, LPMIDIHDR header, UINT size);
// Sends note-off for every note of every channel ("all notes off").
W32_API MMRESULT midiOutReset(HMIDIOUT handle);
W32_API MMRESULT midiOutGetErrorTextA(MMRESULT error, LPSTR text, UINT size);
#define midiOutGetDevCaps midiOutGetDevCapsA
#define midiOutGetErrorText midiOutGetErrorTextA

// Virtual MIDI ports, for tests and simulated units in the same process.
// Port n is MIDI in device n and MIDI out device n. A peer attached to a port
// receives, on the sending thread, every message the program sends on its
// out device: the 1 to 3 bytes of a short message, or the whole buffer of a
// long one, in one call each. W32MidiPeerSend hands bytes to the program's
// in device of that port (whole messages or pieces; system exclusive
// messages fill its buffers, other messages arrive as MM_MIM_DATA), and
// returns FALSE for a bad port. Input that arrives while the in device is
// closed or stopped is lost, as on a real port. Passing a null callback
// detaches the peer. testing/units/include/kaunits/midi_peer.h wraps this for
// simulated units.
#define W32_MIDI_VIRTUAL_PORTS 4
typedef void (*W32MidiPeerCallback)(void *context, UINT port, const BYTE *bytes, DWORD count);
W32_API BOOL W32MidiAttachPeer(UINT port, W32MidiPeerCallback callback, void *context);
W32_API BOOL W32MidiPeerSend(UINT port, const BYTE *bytes, DWORD count);

// ---------------------------------------------------------------------------
// mmio: buffered reading of RIFF files (wave files) and their chunks.
// ---------------------------------------------------------------------------

typedef DWORD FOURCC;
#define mmioFOURCC(c0, c1, c2, c3) \
  ((FOURCC)(BYTE)(c0) | ((FOURCC)(BYTE)(c1) << 8) | ((FOURCC)(BYTE)(c2) << 16) | ((FOURCC)(BYTE)(c3) << 24))
#ifndef MAKEFOURCC
#define MAKEFOURCC(c0, c1, c2, c3) mmioFOURCC(c0, c1, c2, c3)
#endif
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

DECLARE_HANDLE(HMMIO);
typedef char *HPSTR;
typedef LONG(CALLBACK *LPMMIOPROC)(LPSTR info, UINT message, LPARAM param1, LPARAM param2);

typedef struct _MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  HTASK htask;
  LONG cchBuffer;
  HPSTR pchBuffer;
  HPSTR pchNext;
  HPSTR pchEndRead;
  HPSTR pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
} MMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO *LPCMMIOINFO;

typedef struct _MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
} MMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO *LPCMMCKINFO;

// mmioOpen flags
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_CREATE 0x00001000
#define MMIO_ALLOCBUF 0x00010000
// mmioDescend flags
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
// mmioStringToFOURCC flag
#define MMIO_TOUPPER 0x0010
// MMCKINFO.dwFlags: the chunk was written to and its size needs mending.
#define MMIO_DIRTY 0x10000000

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_PATHNOTFOUND (MMIOERR_BASE + 11)
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)
#define MMIOERR_SHARINGVIOLATION (MMIOERR_BASE + 13)
#define MMIOERR_NETWORKERROR (MMIOERR_BASE + 14)
#define MMIOERR_TOOMANYOPENFILES (MMIOERR_BASE + 15)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// Opens a file by program path for reading. Writing (MMIO_WRITE,
// MMIO_READWRITE, MMIO_CREATE) and custom I/O procedures are not offered:
// the call fails with MMSYSERR_NOTSUPPORTED. On failure returns NULL and,
// when `info` is given, puts the error into info->wErrorRet
// (MMIOERR_FILENOTFOUND, MMIOERR_PATHNOTFOUND, MMIOERR_ACCESSDENIED,
// MMIOERR_CANNOTOPEN ...).
W32_API HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags);
#define mmioOpenA mmioOpen
W32_API MMRESULT mmioClose(HMMIO hmmio, UINT flags);
// Bytes read (0 at the end of the file), or -1 on error.
W32_API LONG mmioRead(HMMIO hmmio, HPSTR buffer, LONG count);
// The new position, or -1 for a negative position, a bad origin or handle.
W32_API LONG mmioSeek(HMMIO hmmio, LONG offset, int origin);
// Finds a chunk from the current position (inside `parent` when given):
// flags 0 takes the chunk at the position, MMIO_FINDCHUNK the next with ckid,
// MMIO_FINDRIFF / MMIO_FINDLIST the next RIFF / LIST chunk of form fccType.
// Leaves the position at the chunk's data (after the form type for RIFF and
// LIST). MMIOERR_CHUNKNOTFOUND when the file or the parent ends first,
// which includes a chunk header cut short and a skipped chunk whose size
// leads past the end. A found chunk's size is reported as the file states it.
W32_API MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
// Moves past the end of a chunk (and its pad byte). MMIOERR_CANNOTWRITE for a
// chunk marked MMIO_DIRTY (nothing is written here), MMIOERR_CANNOTSEEK when
// the end lies beyond the range of a position.
W32_API MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO chunk, UINT flags);
// The first four characters of `text`, padded with blanks; MMIO_TOUPPER
// turns them into capitals.
W32_API FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);
