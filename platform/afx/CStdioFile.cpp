/*
 * Wraps a C library stream in the CFile interface and turns C errors into file exceptions. Open
 * maps the open flags to a stream mode and records the full path, which later exceptions carry.
 * Reading, writing and seeking need an open stream and throw invalidFile without one. Text mode
 * matters only to the ReadString methods, which drop the CR of a CR LF pair; Read and Write pass
 * bytes to the stream as they are. Close reports a failure, while Abort swallows it.
 */
#include <afx/CStdioFile.h>
#include <win32/crt.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

void setError(CFileException* error, int errnoValue, LPCTSTR fileName) {
  if (error == nullptr) return;
  error->m_cause = CFileException::ErrnoToException(errnoValue);
  error->m_lOsError = static_cast<LONG>(W32ErrorFromErrno(errnoValue));
  error->m_strFileName = fileName;
}

// The C library mode for the open flags: a file opened for writing is not
// truncated unless modeCreate without modeNoTruncate asks for it, and writes
// go where the position is.
const char* modeFor(UINT flags, bool& createWhenMissing) {
  createWhenMissing = false;
  const bool readWrite = (flags & 3) == CFile::modeReadWrite;
  if (flags & CFile::modeCreate) {
    // Plain modeCreate empties an existing file. With modeNoTruncate the "r+" below keeps the
    // contents but fails on a missing file, so Open has to try again.
    if (!(flags & CFile::modeNoTruncate)) return readWrite ? "w+" : "w";
    createWhenMissing = true;
    return "r+";
  }
  if ((flags & 3) == CFile::modeRead) return "r";
  return "r+";
}

}  // namespace

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile() {
  // Abort is used because Close can throw, which a destructor must not do.
  if (m_pStream && m_bCloseOnDelete) Abort();
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // An earlier stream is dropped first, so a failed Open leaves the object closed.
  if (IsOpen()) Abort();
  // The low two bits hold the access mode, and 3 is not a valid one.
  if (fileName == nullptr || *fileName == '\0' || (openFlags & 3) == 3) {
    setError(error, fileName && *fileName ? EINVAL : ENOENT, fileName);
    return FALSE;
  }
  bool createWhenMissing = false;
  const char* mode = modeFor(openFlags, createWhenMissing);
  FILE* stream = w32_fopen(fileName, mode);
  // Only a missing file is created here; after another error, such as denied access, "w+" could
  // empty an existing file.
  if (stream == nullptr && createWhenMissing && errno == ENOENT) stream = w32_fopen(fileName, "w+");
  if (stream == nullptr) {
    setError(error, errno, fileName);
    return FALSE;
  }
  m_pStream = stream;
  m_bText = (openFlags & typeBinary) == 0;
  m_bCloseOnDelete = TRUE;
  char full[MAX_PATH * 4];
  DWORD n = GetFullPathName(fileName, sizeof full, full, nullptr);
  // GetFullPathName returns 0 on failure and the needed size when the buffer is too small; both
  // cases keep the name as given.
  m_strFileName = (n > 0 && n < sizeof full) ? full : fileName;
  return TRUE;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  size_t got = std::fread(buffer, 1, count, m_pStream);
  // A short count at the end of the file is a normal result; only a stream error throws.
  if (got < count && std::ferror(m_pStream)) {
    std::clearerr(m_pStream);
    CFileException::ThrowErrno(errno, m_strFileName);
  }
  return static_cast<UINT>(got);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (std::fwrite(buffer, 1, count, m_pStream) != count) {
    // Saved before further calls can change it. If the C library gave no reason, a full disk is
    // reported.
    int err = errno;
    std::clearerr(m_pStream);
    CFileException::ThrowErrno(err ? err : ENOSPC, m_strFileName);
  }
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxLength) {
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // maxLength includes the terminating zero, so a size below 2 leaves no room for text.
  if (buffer == nullptr || maxLength < 2) return nullptr;
  if (std::fgets(buffer, static_cast<int>(std::min<UINT>(maxLength, INT32_MAX)), m_pStream) == nullptr) {
    if (std::ferror(m_pStream)) {
      std::clearerr(m_pStream);
      CFileException::ThrowErrno(errno, m_strFileName);
    }
    return nullptr;
  }
  if (m_bText) {
    size_t n = std::strlen(buffer);
    // "ab\r\n" becomes "ab\n"; the newline stays in this form of ReadString.
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
      buffer[n - 2] = '\n';
      buffer[n - 1] = '\0';
    }
  }
  return buffer;
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  char chunk[512];
  bool any = false;
  // Joins pieces of up to 511 characters until a newline, which is removed. An empty line and a
  // last line without a newline both return TRUE; FALSE means there was nothing left to read.
  while (ReadString(chunk, sizeof chunk) != nullptr) {
    any = true;
    size_t n = std::strlen(chunk);
    if (n > 0 && chunk[n - 1] == '\n') {
      chunk[n - 1] = '\0';
      line += chunk;
      // A CR LF split across two chunks leaves the CR at the end of the text.
      if (m_bText && line.GetLength() > 0 && line[line.GetLength() - 1] == '\r') line.Delete(line.GetLength() - 1);
      return TRUE;
    }
    line += chunk;
  }
  if (any && m_bText && line.GetLength() > 0 && line[line.GetLength() - 1] == '\r') line.Delete(line.GetLength() - 1);
  return any;
}

LONG CStdioFile::Seek(LONG offset, UINT from) {
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // from indexes the table above, so it must be checked first.
  if (from > end) AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
  if (std::fseek(m_pStream, offset, whence[from]) != 0) CFileException::ThrowErrno(errno, m_strFileName);
  return static_cast<LONG>(std::ftell(m_pStream));
}

DWORD CStdioFile::GetPosition() const {
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  long position = std::ftell(m_pStream);
  if (position < 0) CFileException::ThrowErrno(errno, m_strFileName);
  return static_cast<DWORD>(position);
}

DWORD CStdioFile::GetLength() const {
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  long position = std::ftell(m_pStream);
  // Seeking to the end also flushes pending writes, so they count in the length. The old position
  // is restored below.
  if (position < 0 || std::fseek(m_pStream, 0, SEEK_END) != 0) CFileException::ThrowErrno(errno, m_strFileName);
  long length = std::ftell(m_pStream);
  std::fseek(m_pStream, position, SEEK_SET);
  return static_cast<DWORD>(length);
}

void CStdioFile::SetLength(DWORD newLength) {
  if (m_pStream == nullptr) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  // Buffered data must go out before the cut; written later, it could make the file longer again.
  if (std::fflush(m_pStream) != 0 || ftruncate(fileno(m_pStream), static_cast<off_t>(newLength)) != 0)
    CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Flush() {
  if (m_pStream && std::fflush(m_pStream) != 0) CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Close() {
  int result = 0;
  int err = 0;
  if (m_pStream) {
    result = std::fclose(m_pStream);
    // Taken at once, before the cleanup below can change errno.
    err = errno;
  }
  m_pStream = nullptr;
  m_bCloseOnDelete = FALSE;
  // The members are cleared before the throw, so the object counts as closed even after a failure.
  // The copy keeps the name for the exception.
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (result != 0) CFileException::ThrowErrno(err, name);
}

void CStdioFile::Abort() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}
