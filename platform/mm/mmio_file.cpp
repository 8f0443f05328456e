// Opening, reading, seeking and closing mmio files.
#include "mmio_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

#include <win32/kernel.h>

namespace w32mm {
namespace {

// Gives read-only access to files through handles that are the addresses of MmioFile objects.
// mmioOpen records each address in a set, and the other calls look it up through FileOf before
// using it. The read position is kept in the object, and Read moves the stdio file there first.
// handlesLock covers only the set, so a handle must not be closed while another thread is using
// it.
std::mutex handlesLock;
std::set<MmioFile *> handles;

UINT OpenError(int err) {
  switch (err) {
    case ENOENT: return MMIOERR_FILENOTFOUND;
    case ENOTDIR: return MMIOERR_PATHNOTFOUND;
    case EACCES: case EPERM: return MMIOERR_ACCESSDENIED;
    case EMFILE: case ENFILE: return MMIOERR_TOOMANYOPENFILES;
    case ENOMEM: return MMIOERR_OUTOFMEMORY;
    default: return MMIOERR_CANNOTOPEN;
  }
}

}  // namespace

MmioFile::~MmioFile() { std::fclose(file_); }

// Returns 0 at the end of the file and -1 on failure, which leaves position_ unchanged. Asking for
// 10 bytes at position 95 of a 100-byte file gives 5 and moves to 100.
int64_t MmioFile::Read(void *buffer, int64_t count) {
  if (count <= 0) return 0;
  if (fseeko(file_, position_, SEEK_SET) != 0) return -1;
  const size_t got = std::fread(buffer, 1, size_t(count), file_);
  if (got < size_t(count) && std::ferror(file_)) {
    // The stdio error flag stays set until cleared and would make a later short read look like a
    // failure.
    std::clearerr(file_);
    return -1;
  }
  position_ += int64_t(got);
  return int64_t(got);
}

// Only stores the position, so a place past the end is accepted and the next Read there returns 0.
bool MmioFile::SeekTo(int64_t position) {
  if (position < 0) return false;
  position_ = position;
  return true;
}

int64_t MmioFile::Size() const {
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return int64_t(st.st_size);
}

MmioFile *FileOf(HMMIO hmmio) {
  auto *file = reinterpret_cast<MmioFile *>(hmmio);
  std::lock_guard<std::mutex> hold(handlesLock);
  // The pointer is only compared here, so an unknown handle is not dereferenced.
  return handles.count(file) ? file : nullptr;
}

}  // namespace w32mm

using namespace w32mm;

HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
  auto fail = [info](UINT error) -> HMMIO {
    if (info) info->wErrorRet = error;
    return nullptr;
  };
  if (info && (info->pIOProc || info->fccIOProc || info->pchBuffer)) return fail(MMSYSERR_NOTSUPPORTED);
  if (flags & (MMIO_WRITE | MMIO_READWRITE | MMIO_CREATE)) return fail(MMSYSERR_NOTSUPPORTED);
  if (!fileName || !*fileName) return fail(MMIOERR_FILENOTFOUND);
  const std::string path = W32MapPath(fileName);
  struct stat st {};
  // On Linux, fopen can open a directory for reading and only the reads then fail, so directories
  // are refused here.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(MMIOERR_CANNOTOPEN);
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(OpenError(errno));
  auto *file = new MmioFile(f);
  {
    std::lock_guard<std::mutex> hold(handlesLock);
    handles.insert(file);
  }
  if (info) info->wErrorRet = MMSYSERR_NOERROR;
  return reinterpret_cast<HMMIO>(file);
}

MMRESULT mmioClose(HMMIO hmmio, UINT) {
  MmioFile *file = FileOf(hmmio);
  if (!file) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> hold(handlesLock);
    handles.erase(file);
  }
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO hmmio, HPSTR buffer, LONG count) {
  MmioFile *file = FileOf(hmmio);
  if (!file || count < 0 || (count > 0 && !buffer)) return -1;
  return LONG(file->Read(buffer, count));
}

LONG mmioSeek(HMMIO hmmio, LONG offset, int origin) {
  MmioFile *file = FileOf(hmmio);
  if (!file) return -1;
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->Position(); break;
    case SEEK_END: base = file->Size(); break;
    default: return -1;
  }
  // Added in 64 bits, so 0x7fffffff plus 1 is refused instead of wrapping. A base of -1 means Size
  // failed.
  const int64_t target = base + offset;
  if (base < 0 || target > 0x7fffffff || !file->SeekTo(target)) return -1;
  return LONG(target);
}
