/*
 * Wraps a Win32 file handle and turns failed calls into CFileException objects. Open translates
 * the flag groups into CreateFile arguments and reports failure through its return value and an
 * optional error record, while reading, writing, seeking and closing throw. The handle,
 * m_bCloseOnDelete and m_strFileName are set together by Open and cleared together by Close and
 * Abort. Status queries go by file name through stat, and an open file then refines the size from
 * its handle.
 */
#include <afx/CFile.h>
#include <win32/crt.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The largest size a status record holds (its size field is a 32-bit LONG).
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();

// GetFullPathName returns 0 on failure and the needed size when the buffer is too small. In both
// cases the name is kept as it was given.
CString fullPathOf(LPCTSTR name) {
  char buffer[MAX_PATH * 4];
  DWORD n = GetFullPathName(name, sizeof buffer, buffer, nullptr);
  return (n > 0 && n < sizeof buffer) ? CString(buffer) : CString(name);
}

// The last path component, after a '\\', '/' or ':'.
LPCTSTR namePart(LPCTSTR path) {
  LPCTSTR name = path;
  for (LPCTSTR p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

// A null record means the caller wants only the return value.
void setError(CFileException* error, int cause, LONG osError, LPCTSTR fileName) {
  if (error == nullptr) return;
  error->m_cause = cause;
  error->m_lOsError = osError;
  error->m_strFileName = fileName;
}

}  // namespace

CFile::CFile() = default;

CFile::CFile(HANDLE file) : m_hFile(file) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  // Turns the error record into an exception, since a constructor has no return value to report
  // failure with.
  if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
  // Abort is used rather than Close because Close can throw, which a destructor must not do. A
  // handle passed to the HANDLE constructor is closed here only if m_bCloseOnDelete is set.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // The earlier file is dropped before the flags are checked, so a failed Open leaves the object
  // closed.
  if (IsOpen()) Abort();
  DWORD access = 0;
  switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
      setError(error, CFileException::generic, ERROR_INVALID_PARAMETER, fileName);
      return FALSE;
  }
  DWORD share = 0;
  // Sharing is named by what is denied, while CreateFile wants what is allowed: shareDenyWrite
  // therefore becomes FILE_SHARE_READ.
  switch (openFlags & 0x70) {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default:
      setError(error, CFileException::generic, ERROR_INVALID_PARAMETER, fileName);
      return FALSE;
  }
  DWORD creation = OPEN_EXISTING;
  // modeNoTruncate matters only together with modeCreate: it keeps the content of an existing
  // file, where CREATE_ALWAYS would empty it. Without modeCreate the file must already exist.
  if (openFlags & modeCreate) creation = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

  if (fileName == nullptr || *fileName == '\0') {
    setError(error, CFileException::badPath, ERROR_PATH_NOT_FOUND, fileName);
    return FALSE;
  }
  HANDLE file = CreateFile(fileName, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // The error code is fetched before anything else runs, as a later system call could overwrite
    // it.
    LONG osError = static_cast<LONG>(GetLastError());
    setError(error, CFileException::OsErrorToException(osError), osError, fileName);
    return FALSE;
  }
  m_hFile = file;
  m_bCloseOnDelete = TRUE;
  m_strFileName = fullPathOf(fileName);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  // May be less than count near the end of the file, and 0 at the end; neither is an error.
  return got;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD put = 0;
  if (!WriteFile(m_hFile, buffer, count, &put, nullptr)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  // A write that succeeds but stores fewer bytes is reported as a full disk, so a normal return
  // means that all of count was written.
  if (put < count) AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

LONG CFile::Seek(LONG offset, UINT from) {
  if (from > end) AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
  // INVALID_SET_FILE_POINTER can also be a genuine low half of a position, so only the last error
  // tells the two apart. It has to be cleared first, or an old error would look like a failure of
  // this call.
  SetLastError(NO_ERROR);
  DWORD position = SetFilePointer(m_hFile, offset, nullptr, from);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  return static_cast<LONG>(position);
}

DWORD CFile::GetPosition() const {
  SetLastError(NO_ERROR);
  DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  return position;
}

DWORD CFile::GetLength() const {
  // Same ambiguity as in Seek: INVALID_FILE_SIZE may be a real size, so the last error decides.
  SetLastError(NO_ERROR);
  DWORD size = GetFileSize(m_hFile, nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  return size;
}

// SetEndOfFile cuts or extends at the file pointer, so the pointer is moved there first. With
// position 10, a new length of 100 returns the pointer to 10, while a new length of 4 leaves it at
// 4, the new end.
void CFile::SetLength(DWORD newLength) {
  DWORD position = GetPosition();
  Seek(static_cast<LONG>(newLength), begin);
  if (!SetEndOfFile(m_hFile)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
  if (position < newLength) Seek(static_cast<LONG>(position), begin);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

// The members are reset before the throw, so even a failed close leaves the object closed and a
// second attempt is not made by the destructor. The name is copied first because the exception
// still needs it.
void CFile::Close() {
  BOOL ok = TRUE;
  LONG osError = NO_ERROR;
  if (m_hFile != hFileNull) {
    ok = CloseHandle(m_hFile);
    if (!ok) osError = static_cast<LONG>(GetLastError());
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (!ok) CFileException::ThrowOsError(osError, name);
}

// Closes without reporting errors, and does nothing harmful on an object that is already closed.
void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

CString CFile::GetFileName() const { return CString(namePart(m_strFileName)); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
  return dot < 0 ? name : name.Left(dot);
}

BOOL CFile::GetStatus(CFileStatus& status) const {
  if (!IsOpen()) return FALSE;
  if (!GetStatus(m_strFileName, status)) return FALSE;
  DWORD length = GetLength();
  // The size field is signed, so a length of 3,000,000,000 is reported as 2,147,483,647 instead of
  // turning negative.
  status.m_size = length > static_cast<DWORD>(kLongMax) ? kLongMax : static_cast<LONG>(length);
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
  status = CFileStatus();
  if (fileName == nullptr || *fileName == '\0') return FALSE;
  struct stat info;
  if (w32_stat(fileName, &info) != 0) return FALSE;
  status.m_ctime = CTime(info.st_ctime);
  status.m_mtime = CTime(info.st_mtime);
  status.m_atime = CTime(info.st_atime);
  status.m_size = info.st_size > kLongMax ? kLongMax : static_cast<LONG>(info.st_size);
  BYTE attribute = 0;
  if (S_ISDIR(info.st_mode)) attribute |= directory;
  // Read-only means that nobody has write permission: mode 0444 qualifies, 0644 does not.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attribute |= readOnly;
  if (*namePart(fileName) == '.') attribute |= hidden;
  // archive stands in only when no other attribute applies; it is not combined with them.
  if (attribute == 0) attribute = archive;
  status.m_attribute = attribute;
  CString full = fullPathOf(fileName);
  std::strncpy(status.m_szFullName, full, MAX_PATH - 1);
  // strncpy adds no terminator when the name fills the space.
  status.m_szFullName[MAX_PATH - 1] = '\0';
  return TRUE;
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  if (!MoveFile(oldName, newName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

void CFile::Remove(LPCTSTR fileName) {
  if (!DeleteFile(fileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}
