// CFileException: a failed file operation, with the class library's cause
// code, the system error code and the file name.
#pragma once

#include <afx/CException.h>
#include <afx/CString.h>

class W32_API CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
public:
  enum {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

  // The cause that stands for a system error code (ERROR_FILE_NOT_FOUND ...).
  static int OsErrorToException(LONG osError);
  // The cause that stands for a C runtime errno value.
  static int ErrnoToException(int errnoValue);
  [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);
  [[noreturn]] static void ThrowErrno(int errnoValue, LPCTSTR fileName = nullptr);

  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] W32_API void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
