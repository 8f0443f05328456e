// CDialog: a dialog box from a dialog template of the current resource
// module. DoModal runs it modally (the owner is disabled meanwhile; messages
// go through PreTranslateMessage, which gives the dialog its keyboard
// handling) and returns the EndDialog result; Create makes it modeless.
// WM_INITDIALOG calls OnInitDialog, which loads the controls' data
// (UpdateData(FALSE)); OnOK validates and saves it (UpdateData(TRUE)) and ends
// the dialog with IDOK, OnCancel ends it with IDCANCEL.
#pragma once

#include <afx/CWnd.h>

#include <vector>

class W32_API CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
public:
  CDialog() = default;
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  virtual BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr) { return Create(MAKEINTRESOURCE(templateId), parent); }
  BOOL CreateIndirect(const void* dialogTemplate, CWnd* parent = nullptr);
  BOOL InitModalIndirect(const void* dialogTemplate, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }
  void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
  // The module the template was found in (null for a template in memory).
  HINSTANCE GetTemplateInstance() const { return m_hTemplateInstance; }

  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;
  const void* m_lpDialogTemplate = nullptr;  // an in-memory template (InitModalIndirect)

protected:
  // Makes the dialog window from a template in memory; templateName, when
  // given, is the resource the template was found as (the dialog manager
  // then knows the dialog by it).
  BOOL CreateDlgIndirect(const void* dialogTemplate, CWnd* parent, HINSTANCE instance,
                         LPCTSTR templateName = nullptr);
  // The template's bytes for templateName in the current resource module.
  static const void* FindTemplate(LPCTSTR templateName, HINSTANCE* instance);
  HWND PreModal();
  void PostModal();
  // The modal loop: until EndDialog (or the window is gone).
  int RunModalLoop();
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  // A dialog whose modal loop is starting stays enabled when the frame it
  // belongs to disables the windows it owns.
  LRESULT OnDisableModal(WPARAM, LPARAM) { return m_bInModalLoop; }

  HINSTANCE m_hTemplateInstance = nullptr;  // the module the template came from
  BOOL m_bModal = FALSE;
  BOOL m_bInModalLoop = FALSE;
  int m_nModalResult = -1;
  // The owner the modal loop disabled, until it is enabled again: before the dialog is hidden, so that the
  // activation can pass back to it.
  HWND m_hOwnerToEnable = nullptr;
  void EnableOwnerAgain();
  DECLARE_MESSAGE_MAP()
};

// A dialog procedure for windows made by the class library's dialogs: binds
// the dialog window to its object on the first message.
W32_API INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Where controls that the dialog manager cannot make itself (a dialog item
// naming a class id) are made: the control framework installs it, and it is
// consulted only once control containment is enabled
// (AfxEnableControlContainer).
struct AFX_DIALOG_CONTROL_SITE {
  // Before the dialog is made: copies the template into *filtered without
  // the items the site makes itself and returns TRUE, or FALSE to use the
  // template as it is. *state is the site's, handed to the next calls.
  BOOL (*pfnPreCreateDialog)(CWnd* dialog, const void* dialogTemplate, std::vector<BYTE>* filtered, void** state);
  // After the dialog window exists, before OnInitDialog: makes those items.
  // FALSE fails the dialog.
  BOOL (*pfnCreateDialogControls)(CWnd* dialog, void* state);
  // Frees the state.
  void (*pfnPostCreateDialog)(CWnd* dialog, void* state);
};
W32_API void AfxSetDialogControlSite(const AFX_DIALOG_CONTROL_SITE* site);  // null removes it
