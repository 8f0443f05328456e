/*
 * Gives exceptions a common way to produce, show and release an error: ReportError asks
 * GetErrorMessage for text and falls back to a resource string or a fixed sentence.
 */
#include <afx/AfxMessageBox.h>
#include <afx/CException.h>

#include <tqlog.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

BOOL AfxCopyErrorText(LPCTSTR text, LPTSTR error, UINT maxError) {
  if (error == nullptr || maxError == 0) return FALSE;
  // One place is kept for the terminator, so longer text is cut: with maxError 4, "Out of memory."
  // becomes "Out". A null text counts as empty.
  size_t n = std::min<size_t>(std::strlen(text ? text : ""), maxError - 1);
  if (n) std::memcpy(error, text, n);
  error[n] = '\0';
  return TRUE;
}

// Handlers call this instead of delete, so that an object without m_bAutoDelete is left alone.
void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) {
  if (helpContext) *helpContext = 0;
  AfxCopyErrorText("", error, maxError);
  return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) {
  char text[512];
  if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, type);
  if (messageId != 0) return AfxMessageBox(messageId, type);
  return AfxMessageBox("No error message is available.", type);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) {
  if (helpContext) *helpContext = 0;
  return AfxCopyErrorText("Out of memory.", error, maxError);
}

void AfxThrowMemoryException() { throw new CMemoryException; }
