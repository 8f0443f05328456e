// A modal note a plug-in shows from its own template 136, with the check box
// "Do not show this message again." that the caller reads when it has ended.
#pragma once

#include <afx/CDialog.h>

class CNoteDlg : public CDialog {
public:
  static constexpr UINT kTemplate = 136;
  static constexpr int kDontShowAgain = 1028;

  // checkId: the plug-in's id of the check box, where its template differs.
  explicit CNoteDlg(CWnd* parent, int checkId = kDontShowAgain);

  int m_dontShow = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;

  int m_checkId;
};

// A note that asks: Yes, No or Cancel ends it with that button's id, and the
// check box is read whichever ended it.
class CYesNoNoteDlg : public CNoteDlg {
public:
  CYesNoNoteDlg(CWnd* parent, int yesId, int noId, int checkId = kDontShowAgain);

  // The note that offers to store before a recall: Yes stores first, No
  // recalls only, Cancel does neither, and any other ending counts as other.
  enum class Answer { kStoreFirst, kRecallOnly, kCancel };
  // Runs the note unless *declined (a declined note answers kRecallOnly);
  // afterwards *declined is the check box's state.
  Answer AskUnless(bool* declined, Answer other);

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  int m_yesId, m_noId;
};
