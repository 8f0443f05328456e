// The test dialog and its recording procedure.
#include "dialog_fixture.h"

namespace dialogtest {

// The recorder arrives as the lParam of WM_INITDIALOG and is kept in DWLP_USER; messages that come
// earlier are left unhandled.
INT_PTR CALLBACK MoreProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *rec = reinterpret_cast<Recorder *>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!rec && msg != WM_INITDIALOG) return FALSE;
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lParam);
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The text is copied while the edit still exists. The id given to EndDialog becomes moreResult
    // in the procedure of the parent.
    rec->moreText = katesting::ItemText(dlg, IDC_MORE_EDIT);
    EndDialog(dlg, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK TestDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *rec = reinterpret_cast<Recorder *>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!rec && msg != WM_INITDIALOG) return FALSE;  // controls speak while they are made
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND: {
      // Recorded before a modal dialog or message box is opened, because those calls return only
      // once it is closed.
      rec->heard.push_back(Heard{msg, LOWORD(wParam), HIWORD(wParam)});
      if (LOWORD(wParam) == IDC_MORE && HIWORD(wParam) == BN_CLICKED) {
        rec->moreResult = DialogBoxParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_MORE), dlg, MoreProc,
                                          reinterpret_cast<LPARAM>(rec));
      }
      if (LOWORD(wParam) == IDOK && rec->askOnOk)
        rec->boxAnswer = MessageBoxA(dlg, "Save the changes?", "Test Dialog", MB_YESNOCANCEL | MB_ICONQUESTION);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto *hdr = reinterpret_cast<NMHDR *>(lParam);
      // The extra field stays 0 except for UDN_DELTAPOS, where lParam points to the larger
      // NMUPDOWN structure.
      Heard h{msg, static_cast<int>(hdr->idFrom), static_cast<int>(hdr->code)};
      if (hdr->code == UDN_DELTAPOS) h.extra = reinterpret_cast<NMUPDOWN *>(lParam)->iDelta;
      rec->heard.push_back(h);
      LRESULT answer = 0;
      if (hdr->code == UDN_DELTAPOS && rec->refuseDelta) answer = TRUE;
      if (hdr->code == TCN_SELCHANGING && rec->refuseTabChange) answer = TRUE;
      // The return value of a dialog procedure only says that the message was handled. The answer
      // the control sees has to go through DWLP_MSGRESULT, where TRUE refuses the change.
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, answer);
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Scroll messages carry the control's handle, not its id. The position is read as a signed
      // 16-bit value, so negative ones survive.
      rec->heard.push_back(Heard{msg, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam),
                                 static_cast<short>(HIWORD(wParam))});
      return TRUE;
  }
  return FALSE;
}

void DialogFixture::SetUp() {
  setenv("KA_DISPLAY", "headless", 1);
  clock = new katesting::ManualClock();
  dialog = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(TemplateId()), nullptr, TestDialogProc,
                              reinterpret_cast<LPARAM>(&rec));
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  Pump();
  // Drops what was heard while the dialog was created and shown, so each test starts with an empty
  // record.
  rec.heard.clear();
}

void DialogFixture::TearDown() {
  if (dialog) DestroyWindow(dialog);
  // Messages still queued are worked off after the window is gone but before the clock is deleted.
  katesting::PumpPending();
  delete clock;
}

void DialogFixture::Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // A nonzero result means the message was already processed, so dispatching it again would
    // deliver it twice.
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

void DialogFixture::Key(UINT vk, bool shift) {
  // Shift stays down around both halves of the key press, and the queue is pumped only after its
  // release.
  if (shift) W32InjectKey(VK_SHIFT, TRUE);
  W32InjectKey(vk, TRUE);
  W32InjectKey(vk, FALSE);
  if (shift) W32InjectKey(VK_SHIFT, FALSE);
  Pump();
}

}  // namespace dialogtest
