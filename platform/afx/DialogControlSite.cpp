// Installs the dialog control site: dialog items naming a class id become
// contained controls, made after the dialog window and before OnInitDialog.
#include "DialogControlItems.h"
#include "DialogInitData.h"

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
  auto* asDialog = dynamic_cast<CDialog*>(dialog);
  HINSTANCE instance = asDialog ? asDialog->GetTemplateInstance() : nullptr;
  LPCTSTR name = asDialog && instance ? asDialog->m_lpszTemplateName : nullptr;
  return afx_internal::CreateControlItems(dialog->m_hWnd, *static_cast<std::vector<ControlItem>*>(state), instance,
                                          name)
             ? TRUE
             : FALSE;
}

void PostCreate(CWnd*, void* state) { delete static_cast<std::vector<ControlItem>*>(state); }

const AFX_DIALOG_CONTROL_SITE kSite = {&PreCreate, &CreateControls, &PostCreate};

struct Installer {
  Installer() { AfxSetDialogControlSite(&kSite); }
} g_installer;

}  // namespace

bool afx_internal::CreateControlItems(HWND parent, const std::vector<ControlItem>& items, HINSTANCE instance,
                                      LPCTSTR templateName) {
  std::vector<DlgInitRecord> records;
  if (templateName != nullptr) ReadDlgInit(instance, templateName, &records);
  // The windows the dialog manager made from the other items, in template
  // order; each control goes to its own place among them (the tab order).
  std::vector<HWND> others;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    others.push_back(child);
  HWND previous = nullptr;
  for (size_t k = 0; k < items.size(); ++k) {
    const ControlItem& item = items[k];
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    ::MapDialogRect(parent, &r);
    CPropertySet properties;
    bool stored = ControlPropertiesOf(records, item.id, &properties);
    HRESULT hr = S_OK;
    COleControlSite* site = COleControlSite::Create(parent, item.clsid, item.title.c_str(), item.style, r, item.id,
                                                    &hr, stored ? &properties : nullptr);
    if (!site) {
      _log(1, "dialog: control %u was not made (0x%08x)\n", item.id, static_cast<unsigned>(hr));
      return false;
    }
    HWND window = site->GetWindow();
    size_t othersBefore = item.index - k;
    HWND after = HWND_TOP;  // the first item
    bool known = item.index == 0;
    if (!known && k > 0 && items[k - 1].index + 1 == item.index) {
      after = previous;
      known = true;
    } else if (!known && othersBefore > 0 && othersBefore <= others.size()) {
      after = others[othersBefore - 1];
      known = true;
    }
    if (known) ::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = window;
  }
  return true;
}
