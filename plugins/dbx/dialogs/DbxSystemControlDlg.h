// The dbx System Control window: a tab per page, each page a child dialog
// that shows values of the device model and writes the user's edits back.
// Typed values wait for Apply (or Enter, a tab change, a click, a spin);
// while they wait, refreshes from the model leave them alone, and a refresh
// that a write asks for during an apply waits until every page is written.
#pragma once

#include <CScrollingDlg.h>
#include <shown_fields.h>
#include <afx/CTabCtrl.h>

#include <memory>
#include <vector>

class CMyeq;

namespace dbx {

class CDbxInputPage;
class CDbxRowPage;

class CSystemControlDlg : public CScrollingDlg {
public:
  explicit CSystemControlDlg(CMyeq& device);
  ~CSystemControlDlg() override;

  // Modeless, under the device's main window; false when it could not be made.
  bool CreateWindowFor();

  // The pages' calls.
  void SetModified();
  void ApplyChanges();
  void OnApply();
  void UpdateFromModel();
  bool Pending() const { return m_pending; }
  CMyeq& Device() { return m_device; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslate(MSG* message);

protected:
  void PlaceFirstTime() override;
  void PostNcDestroy() override;
  void OnSelChangeTab(NMHDR* header, LRESULT* result);
  void OnConfig();
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

private:
  void ApplyToModel();
  void UpdateControlStates();
  // Every page's fields from the model, whatever waits.
  void ShowModel();
  void LayOut240();

  CMyeq& m_device;
  CTabCtrl m_tabs;
  std::vector<std::unique_ptr<CDbxInputPage>> m_inputPages;
  // Output, crossover and compressor or dynamics, in this order.
  std::vector<std::unique_ptr<CDbxRowPage>> m_rowPages;
  std::vector<CDialog*> m_tabPages;  // the page of each tab
  CDialog* m_current = nullptr;
  bool m_pending = false;
  plugin::ShownFields m_shown;  // the fields as last written from the model
  bool m_applying = false;       // the model is being written: refreshes wait
  bool m_refreshWaiting = false;
};

}  // namespace dbx
