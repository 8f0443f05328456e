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
