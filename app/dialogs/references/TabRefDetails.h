// A details page of the reference information sheet (template 183), one per
// group: every header field of the shown register, its comment and weighting
// curve, and loading and saving it as a ".ref" file.
#pragma once

#include <CTqlamp.h>
#include <afx/CPropertyPage.h>
#include <afx/EventSinkMap.h>

class CTabRefInfo;
class RefPagesHost;

class CTabRefDetails : public CPropertyPage {
public:
  enum {
    IDD = 183, kLetter = 1031, kLabel = 1256, kComment = 254, kOffset = 282, kRate = 276, kFft = 280, kDelay = 277,
    kDelayChannel = 278, kAveraged = 284, kThreshold = 1660, kAverages = 279, kAveragingType = 1658,
    kMaxAmplitude = 283, kWindowType = 324, kWeightingText = 1659, kWeightingCombo = 1998, kFileName = 253,
    kFileDate = 325, kFileVersion = 326, kSave = 1257, kLoad = 1258, kEdit = 1865, kFirstLamp = 1236,
  };

  // captionId 62126..62130 (" A " .. " E "), group 0..4.
  CTabRefDetails(RefPagesHost& host, UINT captionId, int group, CTabRefInfo* general);

  // A click on light s: the edits are applied, then the page shows that slot.
  void SelectShownSlot(int slot);
  void FillFields();
  bool ApplyEdits();

  int m_group;
  int m_shown = 0;
  bool m_changed = false;     // a file was loaded into one of the group's registers
  bool m_editWanted = false;  // the reference trace editor was asked for (group, m_shown)

protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_EVENTSINK_MAP()

private:
  template <int Id>
  void OnLampClick() {
    SelectShownSlot(Id - kFirstLamp);
  }
  void OnLoad();
  void OnSave();
  void OnEdit();
  // Load and Save off (and the sheet's OK and Cancel) while a file dialog is open.
  void LockButtons(bool locked);

  RefPagesHost& m_host;
  CTabRefInfo* m_general;
  CTqlamp m_lamps[4];
  int m_weightingChoice = -1;
  BOOL m_saveEnabled = FALSE;
};
