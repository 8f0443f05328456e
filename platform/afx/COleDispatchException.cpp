/*
 * Carries OLE and automation failures as heap-allocated exceptions and turns them into message
 * text. The two throw helpers fill the objects, and whoever catches the pointer has to Delete it.
 */
#include <afx/COleDispatchException.h>

#include <cstdio>

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL COleException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) {
  if (helpContext) *helpContext = 0;
  char text[64];
  std::snprintf(text, sizeof text, "OLE error 0x%08X.", static_cast<unsigned>(m_sc));
  return AfxCopyErrorText(text, error, maxError);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) {
  if (helpContext) *helpContext = m_dwHelpContext;
  // The server's own description wins; the code is printed only when there is none.
  if (!m_strDescription.IsEmpty()) return AfxCopyErrorText(m_strDescription, error, maxError);
  char text[64];
  std::snprintf(text, sizeof text, "Dispatch error 0x%08X.", static_cast<unsigned>(m_scError));
  return AfxCopyErrorText(text, error, maxError);
}

void AfxThrowOleException(SCODE sc) {
  auto* e = new COleException;
  e->m_sc = sc;
  throw e;
}

void AfxThrowOleDispatchException(HRESULT hr, const EXCEPINFO* info) {
  auto* e = new COleDispatchException;
  e->m_scError = hr;
  // Only DISP_E_EXCEPTION means the server filled info in. An scode of S_OK says nothing about the
  // failure, so hr stays as the code then.
  if (hr == DISP_E_EXCEPTION && info) {
    e->m_wCode = info->wCode;
    e->m_scError = info->scode != S_OK ? info->scode : hr;
    if (info->bstrSource) e->m_strSource = W32Utf8FromBstr(info->bstrSource).c_str();
    if (info->bstrDescription) e->m_strDescription = W32Utf8FromBstr(info->bstrDescription).c_str();
    e->m_dwHelpContext = info->dwHelpContext;
  }
  throw e;
}
