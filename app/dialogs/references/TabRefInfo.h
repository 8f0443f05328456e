// The general page of the reference information sheet (template 184): the
// comment and Y offset of the shown register of every group, the slot
// lights, and the loading and saving of reference group files.
#pragma once

#include <CTqlamp.h>
#include <afx/CPropertyPage.h>
#include <afx/EventSinkMap.h>

class RefPagesHost;

class CTabRefInfo : public CPropertyPage {
public:
  enum { IDD = 184, kFirstGroupButton = 1031, kSaveAll = 1260, kLoadAll = 1262, kFirstOffset = 284, kFirstLamp = 1236 };
  static constexpr int kCommentIds[5] = {248, 254, 260, 266, 269};
  static constexpr int kLabelIds[5] = {1256, 1257, 1258, 1259, 1261};

  explicit CTabRefInfo(RefPagesHost& host);

  // A click on light s of group g: the edits are applied, then the page shows that slot.
  void SelectShownSlot(int group, int slot);
  // The fields from the shown registers.
  void Refill();
  // The fields into the shown registers (and the inputs of current slots);
  // false when a field does not validate.
  bool ApplyEdits();

  int m_shown[5] = {};

protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_EVENTSINK_MAP()

private:
  template <int Id>
  void OnLampClick() {
    SelectShownSlot((Id - kFirstLamp) / 4, (Id - kFirstLamp) % 4);
  }
  void OnLoadAll();
  void OnSaveAll();

  RefPagesHost& m_host;
  CTqlamp m_lamps[20];
};
