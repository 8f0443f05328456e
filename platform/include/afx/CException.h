// CException: the base of the class library's exceptions, and
// CMemoryException. Exceptions are thrown as pointers to heap objects
// (throw new ...); the handler that catches one ends it with Delete().
#pragma once

#include <afx/CObject.h>

class W32_API CException : public CObject {
  DECLARE_DYNAMIC(CException)
public:
  CException() = default;
  // Frees the exception when it was made on the heap for throwing.
  void Delete();
  // Copies the text of the error, cut to maxError-1 bytes, into error; FALSE
  // (and an empty text) when there is no text for it.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr);
  // Shows the error text to the user in a message box (the text of string
  // messageId when the exception has none). Returns the button.
  virtual int ReportError(UINT type = 0, UINT messageId = 0);

  BOOL m_bAutoDelete = TRUE;
};

class W32_API CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
public:
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) override;
};

[[noreturn]] W32_API void AfxThrowMemoryException();

// Copies text into a caller's buffer of maxError bytes, cutting it short and
// always terminating it. FALSE when the buffer has no room at all.
W32_API BOOL AfxCopyErrorText(LPCTSTR text, LPTSTR error, UINT maxError);
