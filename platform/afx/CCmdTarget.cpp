/*
 * Supplies the root of the message-map chain and sends a command to the first entry found for it
 * there.
 */
#include <afx/CCmdTarget.h>

#include "MessageMapLookup.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  UINT message = 0;
  UINT lookupCode = static_cast<UINT>(code);
  // A code may carry a message in its high word: 0x004E0005 is looked up as message 0x4E, code 5.
  // CN_UPDATE_COMMAND_UI stays whole.
  if (lookupCode != CN_UPDATE_COMMAND_UI) {
    message = HIWORD(lookupCode);
    lookupCode = LOWORD(lookupCode);
  }
  if (message == 0) message = WM_COMMAND;

  const AFX_MSGMAP_ENTRY* entry = afx_internal::FindInMapChain(GetMessageMap(), message, lookupCode, id);
  if (entry == nullptr) return FALSE;
  // With handlerInfo the caller only learns who would handle the command; nothing is run.
  if (handlerInfo) {
    handlerInfo->pTarget = this;
    handlerInfo->pmf = entry->pfn;
    return TRUE;
  }
  return AfxDispatchCmdMsg(this, id, code, entry, extra);
}
