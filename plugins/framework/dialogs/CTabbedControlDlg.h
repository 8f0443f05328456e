// A System Control window with tabbed pages: each page shows a part of the
// device's settings from the model and writes what the user changed back.
// A click or a list choice on a page takes effect at once, a typed value
// waits (pending) until Apply, Enter, a spin, a click or a tab change;
// while values are pending the pages are not refreshed from the model. An
// apply writes only what the user changed: every field the user left as it
// was shown is first written from the model again.
// Close and Escape destroy the window without applying; the object deletes
// itself when its window is gone.
#pragma once

#include <afx/CTabCtrl.h>
#include <afx/SettledChoices.h>
#include <plugins/eq_host.h>

#include <string>
#include <vector>

#include "CScrollingDlg.h"
#include "shown_fields.h"

class CTabbedControlDlg;

class CControlPage : public CDialog {
public:
  explicit CControlPage(UINT templateId);

  UINT TemplateId() const { return m_templateId; }
  void SetOwner(CTabbedControlDlg* owner) { m_owner = owner; }

  // The display members from the model.
  virtual void LoadFromModel() = 0;
  // The same, refilling the controls only when a shown value differs.
  virtual void RefreshFromModel() = 0;
  // The display members that differ from the model into the model, with their writes.
  virtual void ApplyToModel() = 0;
  virtual void UpdateEnables() {}
  // One step of the value the spin belongs to; false when id is none of the page's spins.
  virtual bool Step(int spinId, bool up) = 0;
  // The data exchange, guarded: a nested call answers TRUE at once.
  BOOL SafeUpdateData(BOOL save);
  // Whether one of the page's lists is dropped (the user holds it).
  bool ListDropped() const { return m_choices.Dropped(); }

protected:
  // A click on a button or a list choice: by default the page reads its
  // controls and the window applies at once.
  virtual void OnClicked(int id);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}
  void OnCancel() override {}

  CTabbedControlDlg* m_owner = nullptr;
  UINT m_templateId;
  bool m_exchanging = false;
  SettledChoices m_choices;
};

class CTabbedControlDlg : public CScrollingDlg {
public:
  static constexpr int kApply = 3;
  // Where a page sits in the tab control's client area, in pixels.
  static constexpr int kPageX = 15, kPageY = 30;

  CTabbedControlDlg(UINT templateId, plugin::WindowPlace& place, int tabControlId);

  // Pages in tab order; before the window is created. The window does not own them.
  void AddPage(const char* tabText, CControlPage* page);
  // Creates the modeless window over parent.
  BOOL CreateOver(HWND parent);

  // Clears the pending flag and applies.
  void ApplyChanges();
  // A typed value waits for Apply.
  void SetModified();
  bool Pending() const { return m_pending; }
  BOOL SafeUpdateData(BOOL save);
  // Reads every page and writes the page shown; nothing when a value is refused.
  void OnApply();
  // Every page from the model, unless values are pending or the user holds a list dropped.
  void RefreshPages();
  // Whether a list of the window or of one of its pages is dropped: a refresh leaves the pages alone.
  bool ListDropped() const;
  // What the window shows from the model after a write (and when the device read a program).
  virtual void RefreshFromModel() { RefreshPages(); }
  // A page's spin: pending values applied, one step, the model's news told once.
  void PageSpin(CControlPage* page, int spinId, int delta);
  void ShowPage(int index);
  int ShownPage() const { return m_shown; }
  CControlPage* Page(int index) const { return m_pages[static_cast<size_t>(index)].page; }
  int PageCount() const { return static_cast<int>(m_pages.size()); }

  BOOL OnInitDialog() override;

protected:
  // Around the writes of an apply or a spin step: the device reports once afterwards.
  virtual void BeginWrites() {}
  virtual void EndWrites() {}
  // Every field from the model, whatever is pending (each page loaded and written).
  virtual void ShowModel();
  // The fields (of under, by default of the whole window) as they are now are what the window shows
  // of the model: after each writing of them while nothing typed waits there.
  void FieldsShown(HWND under = nullptr) { m_shownFields.Take(under ? under : m_hWnd); }
  // What an apply writes: the page shown.
  virtual void ApplyPages() {
    if (m_shown >= 0) Page(m_shown)->ApplyToModel();
  }
  // The tab shown when the window opens.
  virtual int FirstPage() const { return 0; }
  virtual void UpdatePageEnables();
  void OnOK() override { OnApply(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  // The window is gone: the device forgets it. The object is deleted after.
  virtual void Closed() {}
  // The host that runs its reduced accelerator table while the window is active (none: nothing switches).
  virtual IEqHost* ActivationHost() const { return nullptr; }
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnApplyButton() { OnApply(); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

  struct TabPage {
    std::string text;
    CControlPage* page;
  };
  std::vector<TabPage> m_pages;
  CTabCtrl m_tabs;
  int m_tabControlId;
  int m_shown = -1;
  bool m_pending = false;
  bool m_exchanging = false;

private:
  // Whether any field differs from what was shown; a pending flag with none is dropped.
  bool UserChanged();
  plugin::ShownFields m_shownFields;
};
