// RIFF chunks: finding them (mmioDescend) and leaving them (mmioAscend).
#include <cctype>
#include <cstring>

#include "mmio_file.h"

namespace w32mm {
namespace {

// A chunk header is the four-character id and the little-endian size.
bool ReadHeader(MmioFile &file, FOURCC &id, DWORD &size) {
  unsigned char header[8];
  if (file.Read(header, 8) != 8) return false;
  id = FOURCC(header[0]) | FOURCC(header[1]) << 8 | FOURCC(header[2]) << 16 | FOURCC(header[3]) << 24;
  size = DWORD(header[4]) | DWORD(header[5]) << 8 | DWORD(header[6]) << 16 | DWORD(header[7]) << 24;
  return true;
}

bool ReadFourcc(MmioFile &file, FOURCC &value) {
  unsigned char b[4];
  if (file.Read(b, 4) != 4) return false;
  value = FOURCC(b[0]) | FOURCC(b[1]) << 8 | FOURCC(b[2]) << 16 | FOURCC(b[3]) << 24;
  return true;
}

// The chunk's end, with the pad byte that keeps chunks on even offsets.
int64_t ChunkEnd(int64_t dataOffset, DWORD size) { return dataOffset + int64_t(size) + (size & 1); }

}  // namespace
}  // namespace w32mm

using namespace w32mm;

MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
  MmioFile *file = FileOf(hmmio);
  if (!file) return MMSYSERR_INVALHANDLE;
  if (!chunk) return MMSYSERR_INVALPARAM;
  const UINT search = flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST);
  if (flags & ~UINT(MMIO_FINDCHUNK | MMIO_FINDRIFF | MMIO_FINDLIST) ||
      (search && search != MMIO_FINDCHUNK && search != MMIO_FINDRIFF && search != MMIO_FINDLIST))
    return MMSYSERR_INVALFLAG;

  // The search ends at the parent's end (its data follows its form type).
  int64_t limit = INT64_MAX;
  if (parent) limit = int64_t(parent->dwDataOffset) + int64_t(parent->cksize);
  const FOURCC wantId = search == MMIO_FINDRIFF ? FOURCC_RIFF : search == MMIO_FINDLIST ? FOURCC_LIST : chunk->ckid;
  const FOURCC wantType = chunk->fccType;

  int64_t at = file->Position();
  for (;;) {
    if (at + 8 > limit || !file->SeekTo(at)) return MMIOERR_CHUNKNOTFOUND;
    FOURCC id;
    DWORD size;
    if (!ReadHeader(*file, id, size)) return MMIOERR_CHUNKNOTFOUND;
    const int64_t dataOffset = at + 8;
    if (dataOffset > 0xffffffffLL) return MMIOERR_CHUNKNOTFOUND;
    FOURCC type = 0;
    const bool hasType = id == FOURCC_RIFF || id == FOURCC_LIST;
    if (hasType && !ReadFourcc(*file, type)) return MMIOERR_CHUNKNOTFOUND;

    bool match = true;
    if (search == MMIO_FINDCHUNK) match = id == wantId;
    if (search == MMIO_FINDRIFF || search == MMIO_FINDLIST) match = id == wantId && type == wantType;
    if (match) {
      chunk->ckid = id;
      chunk->cksize = size;
      chunk->fccType = hasType ? type : 0;
      chunk->dwDataOffset = DWORD(dataOffset);
      chunk->dwFlags = 0;
      file->SeekTo(dataOffset + (hasType ? 4 : 0));
      return MMSYSERR_NOERROR;
    }
    // Skip it. A size leading past the file's end ends the search at the next header.
    at = ChunkEnd(dataOffset, size);
  }
}

MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO chunk, UINT) {
  MmioFile *file = FileOf(hmmio);
  if (!file) return MMSYSERR_INVALHANDLE;
  if (!chunk) return MMSYSERR_INVALPARAM;
  if (chunk->dwFlags & MMIO_DIRTY) return MMIOERR_CANNOTWRITE;  // files are opened for reading only
  const int64_t end = ChunkEnd(chunk->dwDataOffset, chunk->cksize);
  if (end > 0x7fffffff || !file->SeekTo(end)) return MMIOERR_CANNOTSEEK;
  return MMSYSERR_NOERROR;
}

FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags) {
  char c[4] = {' ', ' ', ' ', ' '};  // short names are padded with blanks
  if (text) {
    for (int i = 0; i < 4 && text[i]; ++i)
      c[i] = (flags & MMIO_TOUPPER) ? char(std::toupper(static_cast<unsigned char>(text[i]))) : text[i];
  }
  return mmioFOURCC(c[0], c[1], c[2], c[3]);
}
