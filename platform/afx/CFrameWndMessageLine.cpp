// The frame's message line (prompts of commands and controls, the idle text)
// and the text of its bars' tool tips, both from the string table.
#include <afx/AfxStrings.h>
#include <afx/CFrameWnd.h>
#include <afx/afxres_ids.h>

#include <algorithm>
#include <cstring>

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, FALSE); }

void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  message.Empty();
  CString full;
  if (full.LoadString(id)) {
    AfxExtractSubString(message, full, 0, '\n');
  } else if (id == AFX_IDS_IDLEMESSAGE) {
    message = "Ready";  // the class library's own idle text, unless the program has one
  }
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT shownBefore = m_nIDLastMessage;
  CString text;
  if (wParam != 0) GetMessageString(static_cast<UINT>(wParam), text);
  else if (lParam != 0) text = reinterpret_cast<LPCTSTR>(lParam);
  m_strLastMessage = text;
  m_nIDLastMessage = static_cast<UINT>(wParam);
  if (CWnd* bar = GetMessageBar()) {
    bar->SetWindowText(text);
    bar->UpdateWindow();
  }
  return shownBefore;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  return OnSetMessageString(wParam != 0 ? wParam : AFX_IDS_IDLEMESSAGE, wParam != 0 ? lParam : 0);
}

void CFrameWnd::SetMessageText(LPCTSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id, 0); }

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  if (header == nullptr || header->code != TTN_NEEDTEXTA) return FALSE;
  auto* info = reinterpret_cast<TOOLTIPTEXTA*>(header);
  UINT_PTR tool = header->idFrom;
  UINT id = (info->uFlags & TTF_IDISHWND) ? static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(tool)))
                                          : static_cast<UINT>(tool);
  CString tip;
  if (id != 0) {
    CString full;
    if (full.LoadString(id)) AfxExtractSubString(tip, full, 1, '\n');
  }
  // szText holds 79 bytes (cut on a character boundary); the whole text is
  // handed over through lpszText, which the control reads at once.
  size_t length = std::min(static_cast<size_t>(tip.GetLength()), sizeof info->szText - 1);
  while (length > 0 && length < static_cast<size_t>(tip.GetLength()) &&
         (static_cast<unsigned char>(tip[static_cast<int>(length)]) & 0xC0) == 0x80)
    --length;
  std::memcpy(info->szText, static_cast<LPCTSTR>(tip), length);
  info->szText[length] = '\0';
  static thread_local CString wholeText;
  wholeText = tip;
  info->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(wholeText));
  info->hinst = nullptr;
  if (result != nullptr) *result = 0;
  // The tip shows above every other window.
  ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}
