// Installs the dialog control site: dialog items naming a class id become
// contained controls, made after the dialog window and before OnInitDialog.
#include "DialogControlItems.h"

#include <afx/CDialog.h>
#include <afx/COleControlSite.h>
#include <tqlog.h>

namespace {

using afx_internal::ControlItem;

BOOL PreCreate(CWnd*, const void* dialogTemplate, std::vector<BYTE>* filtered, void** state) {
  auto* controls = new std::vector<ControlItem>;
  if (!afx_internal::SplitControlItems(dialogTemplate, controls, filtered) || controls->empty()) {
    delete controls;
    *state = nullptr;
    return FALSE;
  }
  *state = controls;
  return TRUE;
}

BOOL CreateControls(CWnd* dialog, void* state) {
  for (const ControlItem& item : *static_cast<std::vector<ControlItem>*>(state)) {
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    ::MapDialogRect(dialog->m_hWnd, &r);
    HRESULT hr = S_OK;
    if (!COleControlSite::Create(dialog->m_hWnd, item.clsid, item.title.c_str(), item.style, r, item.id, &hr)) {
      _log(1, "dialog: control %u was not made (0x%08x)\n", item.id, static_cast<unsigned>(hr));
      return FALSE;
    }
  }
  return TRUE;
}

void PostCreate(CWnd*, void* state) { delete static_cast<std::vector<ControlItem>*>(state); }

const AFX_DIALOG_CONTROL_SITE kSite = {&PreCreate, &CreateControls, &PostCreate};

struct Installer {
  Installer() { AfxSetDialogControlSite(&kSite); }
} g_installer;

}  // namespace
