// The System Control window of the current EQ channel: channel gain, mute,
// delay, the two edges and the limiter. Typed values wait for "Apply"; check
// boxes apply at once, spins step one value; an apply sends only the fields
// the user changed. Modeless, scrolling when smaller
// than its contents; it deletes itself when its window is gone.
#pragma once

#include <CScrollingDlg.h>
#include <afx/CString.h>
#include <shown_fields.h>

class CMyeq;

namespace ashly {

class CSystemControlDlg : public CScrollingDlg {
public:
  explicit CSystemControlDlg(CMyeq& device);
  BOOL OnInitDialog() override;
  // Every field from the model.
  void RefreshFromModel();
  // The fields again when the model changed, unless typed values wait.
  void RefreshIfChanged();
  // The fields read and every difference from the model sent.
  void OnApply();
  bool EditsPending() const { return m_pending; }

  // The fields, bound by data exchange.
  struct Fields {
    int mute = 0, delayIn = 0, highPassIn = 0, lowPassIn = 0, limiterIn = 0, preEq = 0;
    CString gain, delay, highPass, lowPass, ratio, channel;
    double threshold = 0, attack = 0, release = 0;
    bool operator==(const Fields& other) const;
  };

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void PlaceFirstTime() override { CenterWindow(); }

private:
  Fields FromModel() const;
  bool Exchange(BOOL save);
  void EnableApply(bool enable);
  void OnSpin(int id, bool up);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  Fields m_fields;
  bool m_pending = false;
  bool m_exchanging = false;
  bool m_writing = false;
  plugin::ShownFields m_shown;  // the fields as last written from the model
};

}  // namespace ashly
