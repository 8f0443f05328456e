/*
 * Maps system failures to a small set of causes and builds the exceptions and messages for them.
 * ThrowOsError and ThrowErrno classify a Win32 code or an errno value and pass it to
 * AfxThrowFileException, which creates the object. GetErrorMessage later uses the stored cause to
 * choose a sentence and inserts the file name.
 */
#include <afx/AfxStrings.h>
#include <afx/CFileException.h>
#include <win32/kernel.h>

#include <cerrno>

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// Several codes share one cause, so the mapping cannot be reversed; the exact code survives in
// m_lOsError. Codes not listed become generic.
int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return generic;
  }
}

// The errno counterpart of OsErrorToException. It has no sharing, locking or end-of-file results,
// as no errno value here maps to them.
int CFileException::ErrnoToException(int errnoValue) {
  switch (errnoValue) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOTEMPTY:
    case EBUSY: return removeCurrentDir;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EFBIG: return diskFull;
    default: return generic;
  }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
  AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

void CFileException::ThrowErrno(int errnoValue, LPCTSTR fileName) {
  // The errno value is also converted to a Win32 code, so m_lOsError holds the same kind of number
  // whichever way the exception arose.
  AfxThrowFileException(ErrnoToException(errnoValue), static_cast<LONG>(W32ErrorFromErrno(errnoValue)), fileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) {
  // Indexed directly by m_cause, so the order must match the enumerators from none to endOfFile. A
  // new cause needs its text at the same place.
  static const char* const texts[] = {
      "No error occurred.",
      "An unexpected error occurred while accessing %1.",
      "%1 was not found.",
      "%1 contains an incorrect path.",
      "%1 could not be opened because there are too many open files.",
      "Access to %1 was denied.",
      "An incorrect file handle was associated with %1.",
      "%1 could not be removed because it is the current directory.",
      "%1 could not be created because the directory is full.",
      "Seek failed on %1.",
      "A hardware I/O error was reported while accessing %1.",
      "A sharing violation occurred while accessing %1.",
      "A locking violation occurred while accessing %1.",
      "Disk full while accessing %1.",
      "An attempt was made to access %1 past its end.",
  };
  if (helpContext) *helpContext = 0;
  // A cause outside the table would read past its ends, so it is shown as generic.
  int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : generic;
  // The pointer refers to the member string or a literal, both of which outlast the formatting
  // call.
  LPCTSTR name = m_strFileName.IsEmpty() ? "an unnamed file" : static_cast<LPCTSTR>(m_strFileName);
  CString text;
  AfxFormatStrings(text, texts[cause], &name, 1);
  return AfxCopyErrorText(text, error, maxError);
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  // Thrown as a pointer to a heap object, so the handler that ends the exception has to release
  // it, normally through Delete.
  throw new CFileException(cause, osError, fileName);
}
