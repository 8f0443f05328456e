// Measuring Delay (dialog 411): the modeless progress window of the quick
// delay measurement. The frame writes the status text (1499) and progress
// (1501) into it; Cancel ends the measurement through the owner's callback.
// While it exists it holds the mouse and keeps the view's page from re-laying;
// as the mouse comes to it and not to its button, it takes a click on its
// Cancel button (pressed and released over it) as the button's own.
#pragma once

#include <afx/CDialog.h>

#include <functional>

class CMeasuringDelayDlg : public CDialog {
public:
  enum { IDD = 411, kStatus = 1499, kProgress = 1501 };
  // busy: the view's counter of rebuilds (raised while the window exists);
  // onCancel: ends the measurement without a result.
  CMeasuringDelayDlg(int* busy, std::function<void()> onCancel)
      : CDialog(IDD, nullptr), m_busy(busy), m_onCancel(std::move(onCancel)) {}
  BOOL DestroyWindow() override;
  // The view it reports to is gone (the program ends): from now on nothing is
  // counted down and Cancel calls nothing.
  void ForgetOwner() {
    m_busy = nullptr;
    m_onCancel = nullptr;
  }

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  int* m_busy;
  std::function<void()> m_onCancel;
  bool m_counted = false;
  bool m_cancelPressed = false;
  // Whether the dialog point lies on the enabled Cancel button.
  bool OnCancelButton(CPoint point) const;
};
