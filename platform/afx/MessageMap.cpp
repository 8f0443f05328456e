/*
 * Turns rows of message maps into typed handler calls: a row's nSig names the handler's true
 * signature, and the dispatchers unpack their arguments to suit it. AfxDispatchCmdMsg serves
 * commands and notifications with a row its caller has already found. AfxDispatchWindowMessage
 * finds the row itself through FindInMapChain, which in turn scans each table with
 * AfxFindMessageEntry. Handlers that take window or device context objects depend on the functions
 * installed by AfxSetHandleMaps.
 */
#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/MessageMap.h>

#include "MessageMapLookup.h"

namespace {

// While a function here is null, rows that need it are answered FALSE, as if there were no
// handler.
AFX_HANDLE_MAPS g_maps = {nullptr, nullptr};

template <class F>
F as(const AFX_MSGMAP_ENTRY* entry) {
  // The cast checks nothing: F must be the type the handler was cast from, so each nSig case below
  // has to match the signature its map rows promise.
  return reinterpret_cast<F>(entry->pfn);
}

// The words are signed: a low word of 0xFFFB is x = -5, not 65531. Coordinates left of or above
// the origin need this.
CPoint pointOf(LPARAM lParam) { return CPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))); }

// Relies on the WM_CTLCOLOR... messages having consecutive numbers.
bool isCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The first row of the target's tables, own class first, for a message.
const AFX_MSGMAP_ENTRY* findInMaps(const CCmdTarget* target, UINT message, UINT code, UINT id) {
  return afx_internal::FindInMapChain(target->GetMessageMap(), message, code, id);
}

}  // namespace

// Copies the structure, so the caller's need not outlive the call; null removes both functions.
void AfxSetHandleMaps(const AFX_HANDLE_MAPS* maps) { g_maps = maps ? *maps : AFX_HANDLE_MAPS{nullptr, nullptr}; }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id) {
  // The row with AfxSig_end closes a table. Both ends of the id range belong to it, and the first
  // match wins, so a row for a single id must stand before a range that includes it.
  for (const AFX_MSGMAP_ENTRY* entry = entries; entry && entry->nSig != AfxSig_end; ++entry) {
    if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
  }
  return nullptr;
}

// The result tells whether the command was handled. Signatures starting with v count as handled
// once called, while those starting with b let the handler decide.
BOOL AfxDispatchCmdMsg(CCmdTarget* target, UINT id, int code, const AFX_MSGMAP_ENTRY* entry, void* extra) {
  AFX_NOTIFY* notify = static_cast<AFX_NOTIFY*>(extra);
  switch (entry->nSig) {
    case AfxSig_vv:
      as<void (*)(CCmdTarget*)>(entry)(target);
      return TRUE;
    case AfxSig_bv:
      return as<BOOL (*)(CCmdTarget*)>(entry)(target);
    case AfxSig_vw:
      as<void (*)(CCmdTarget*, UINT)>(entry)(target, id);
      return TRUE;
    case AfxSig_bw:
      return as<BOOL (*)(CCmdTarget*, UINT)>(entry)(target, id);
    case AfxSig_cmdui: {
      // Only with this code does extra point to a CCmdUI; for any other it must not be cast to
      // one.
      if (static_cast<UINT>(code) != CN_UPDATE_COMMAND_UI || extra == nullptr) return FALSE;
      CCmdUI* item = static_cast<CCmdUI*>(extra);
      // Cleared first so that a value left by an earlier handler is not taken for this one's. A
      // handler that sets it declines the command, which makes the result FALSE.
      item->m_bContinueRouting = FALSE;
      as<void (*)(CCmdTarget*, CCmdUI*)>(entry)(target, item);
      BOOL handled = !item->m_bContinueRouting;
      // Cleared again, so the item leaves with no request pending; the answer is already in
      // handled.
      item->m_bContinueRouting = FALSE;
      return handled;
    }
    case AfxSig_vNMHDRpl:
      // Here extra is an AFX_NOTIFY with the header and the result's address; without it there is
      // nothing to pass.
      if (notify == nullptr) return FALSE;
      as<void (*)(CCmdTarget*, tagNMHDR*, LRESULT*)>(entry)(target, notify->pNMHDR, notify->pResult);
      return TRUE;
    case AfxSig_bNMHDRpl:
      if (notify == nullptr) return FALSE;
      return as<BOOL (*)(CCmdTarget*, tagNMHDR*, LRESULT*)>(entry)(target, notify->pNMHDR, notify->pResult);
    case AfxSig_vwNMHDRpl:
      if (notify == nullptr) return FALSE;
      as<void (*)(CCmdTarget*, UINT, tagNMHDR*, LRESULT*)>(entry)(target, id, notify->pNMHDR, notify->pResult);
      return TRUE;
    case AfxSig_bwNMHDRpl:
      if (notify == nullptr) return FALSE;
      return as<BOOL (*)(CCmdTarget*, UINT, tagNMHDR*, LRESULT*)>(entry)(target, id, notify->pNMHDR,
                                                                         notify->pResult);
    default:
      return FALSE;  // a window-message row has no place in command routing
  }
}

// FALSE means that no handler was called, and *result is then left as it was. Each missing
// conversion function is therefore tested before the call.
BOOL AfxDispatchWindowMessage(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = 0;
  UINT ctlColorKind = 0;
  UINT lookup = message;
  if (isCtlColor(message)) {
    // All control colour messages share the one WM_CTLCOLOR row; the kind is the distance from the
    // first, so WM_CTLCOLORSTATIC gives 6.
    ctlColorKind = message - WM_CTLCOLORMSGBOX;
    lookup = WM_CTLCOLOR;
  }
  // Window messages have no code or id, so their rows must carry code 0 and an id range that
  // includes 0.
  const AFX_MSGMAP_ENTRY* entry = findInMaps(target, lookup, 0, 0);
  if (entry == nullptr) return FALSE;

  // Neither helper tests its function pointer; each case checks haveWnd or haveDC before using
  // them.
  auto wnd = [](WPARAM handle) { return g_maps.pfnWndFromHandle(reinterpret_cast<HWND>(handle)); };
  auto dc = [](WPARAM handle) { return g_maps.pfnDCFromHandle(reinterpret_cast<HDC>(handle)); };
  const bool haveWnd = g_maps.pfnWndFromHandle != nullptr;
  const bool haveDC = g_maps.pfnDCFromHandle != nullptr;

  switch (entry->nSig) {
    case AfxSig_lwl:
      answer = as<LRESULT (*)(CCmdTarget*, WPARAM, LPARAM)>(entry)(target, wParam, lParam);
      break;
    case AfxSig_msg_vv:
      as<void (*)(CCmdTarget*)>(entry)(target);
      break;
    case AfxSig_is:
      answer = as<int (*)(CCmdTarget*, tagCREATESTRUCTA*)>(entry)(target, reinterpret_cast<tagCREATESTRUCTA*>(lParam));
      break;
    case AfxSig_vwii:
      // The words stay unsigned here, giving 0 to 65535, while the AfxSig_vii case below
      // sign-extends them.
      as<void (*)(CCmdTarget*, UINT, int, int)>(entry)(target, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vii:
      as<void (*)(CCmdTarget*, int, int)>(entry)(target, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      break;
    case AfxSig_vwp:
      as<void (*)(CCmdTarget*, UINT, CPoint)>(entry)(target, static_cast<UINT>(wParam), pointOf(lParam));
      break;
    case AfxSig_vwww:
      as<void (*)(CCmdTarget*, UINT, UINT, UINT)>(entry)(target, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vwl:
      as<void (*)(CCmdTarget*, UINT, LPARAM)>(entry)(target, static_cast<UINT>(wParam), lParam);
      break;
    case AfxSig_vw_msg:
      as<void (*)(CCmdTarget*, UINT)>(entry)(target, static_cast<UINT>(wParam));
      break;
    case AfxSig_vww:
      // Both arguments come from wParam and lParam is dropped, unlike AfxSig_vwww, which splits
      // lParam.
      as<void (*)(CCmdTarget*, UINT, UINT)>(entry)(target, LOWORD(wParam), HIWORD(wParam));
      break;
    case AfxSig_vwwSB:
      if (!haveWnd) return FALSE;
      // A scroll bar control object is a window object (single inheritance).
      as<void (*)(CCmdTarget*, UINT, UINT, CScrollBar*)>(entry)(target, LOWORD(wParam), HIWORD(wParam),
                                                              reinterpret_cast<CScrollBar*>(wnd(static_cast<WPARAM>(lParam))));
      break;
    case AfxSig_vWp:
      if (!haveWnd) return FALSE;
      as<void (*)(CCmdTarget*, CWnd*, CPoint)>(entry)(target, wnd(wParam), pointOf(lParam));
      break;
    case AfxSig_vwWb:
      if (!haveWnd) return FALSE;
      // The window comes from lParam; wParam holds the number in its low word and the flag in its
      // high word.
      as<void (*)(CCmdTarget*, UINT, CWnd*, BOOL)>(entry)(target, LOWORD(wParam), wnd(static_cast<WPARAM>(lParam)),
                                                         HIWORD(wParam) != 0);
      break;
    case AfxSig_vW:
      if (!haveWnd) return FALSE;
      as<void (*)(CCmdTarget*, CWnd*)>(entry)(target, wnd(wParam));
      break;
    case AfxSig_vb:
      as<void (*)(CCmdTarget*, BOOL)>(entry)(target, wParam != 0);
      break;
    case AfxSig_vbw:
      as<void (*)(CCmdTarget*, BOOL, UINT)>(entry)(target, wParam != 0, static_cast<UINT>(lParam));
      break;
    case AfxSig_bD:
      if (!haveDC) return FALSE;
      // The handler's BOOL becomes the message's answer; it does not decide whether the message
      // counts as handled.
      answer = as<BOOL (*)(CCmdTarget*, CDC*)>(entry)(target, dc(wParam));
      break;
    case AfxSig_bWww:
      if (!haveWnd) return FALSE;
      answer = as<BOOL (*)(CCmdTarget*, CWnd*, UINT, UINT)>(entry)(target, wnd(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_wv:
      answer = as<UINT (*)(CCmdTarget*)>(entry)(target);
      break;
    case AfxSig_wp:
      answer = as<UINT (*)(CCmdTarget*, CPoint)>(entry)(target, pointOf(lParam));
      break;
    case AfxSig_hDWw:
      // A row for WM_CTLCOLOR is also found when that message itself arrives. Its parameters are
      // not the dc and window handles expected here, and no kind was derived, so it is refused.
      if (!haveWnd || !haveDC || !isCtlColor(message)) return FALSE;
      answer = reinterpret_cast<LRESULT>(as<HBRUSH (*)(CCmdTarget*, CDC*, CWnd*, UINT)>(entry)(
          target, dc(wParam), wnd(static_cast<WPARAM>(lParam)), ctlColorKind));
      break;
    case AfxSig_hDw: {
      // This form gets the dc and the kind from the AFX_CTLCOLOR that lParam points to, not from
      // wParam and the message number.
      const AFX_CTLCOLOR* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      if (!haveDC || ctl == nullptr) return FALSE;
      answer = reinterpret_cast<LRESULT>(
          as<HBRUSH (*)(CCmdTarget*, CDC*, UINT)>(entry)(target, dc(reinterpret_cast<WPARAM>(ctl->hDC)), ctl->nCtlType));
      break;
    }
    case AfxSig_vOWNER:
      as<void (*)(CCmdTarget*, int, tagDRAWITEMSTRUCT*)>(entry)(target, static_cast<int>(wParam),
                                                               reinterpret_cast<tagDRAWITEMSTRUCT*>(lParam));
      break;
    case AfxSig_vMEASURE:
      as<void (*)(CCmdTarget*, int, tagMEASUREITEMSTRUCT*)>(entry)(target, static_cast<int>(wParam),
                                                                  reinterpret_cast<tagMEASUREITEMSTRUCT*>(lParam));
      break;
    case AfxSig_vDRAW:
      as<void (*)(CCmdTarget*, tagDRAWITEMSTRUCT*)>(entry)(target, reinterpret_cast<tagDRAWITEMSTRUCT*>(lParam));
      break;
    case AfxSig_vMEASUREr:
      as<void (*)(CCmdTarget*, tagMEASUREITEMSTRUCT*)>(entry)(target, reinterpret_cast<tagMEASUREITEMSTRUCT*>(lParam));
      break;
    case AfxSig_vMINMAX:
      as<void (*)(CCmdTarget*, tagMINMAXINFO*)>(entry)(target, reinterpret_cast<tagMINMAXINFO*>(lParam));
      break;
    default:
      return FALSE;  // a command row: commands go through OnCmdMsg
  }
  // A caller that does not need the answer may pass null. Handlers without a return value answer
  // 0.
  if (result) *result = answer;
  return TRUE;
}
