// The trace difference: "Specify Trace Difference" (template 372) picks the
// two traces, "Trace Difference" (template 373) lists first - second per
// band with the STC rating and saves it as a text file.
#pragma once

#include "ref_pages_host.h"
#include "trace_difference.h"

#include <afx/CDialog.h>

// What the dialogs work on: the live channels 0 and 1 and references A..E.
struct DifferenceChoices {
  DifferenceTrace traces[7];
  bool usable[7] = {};   // live traces: the analyzer runs; references: shown with data
  bool running = false;
  int thirdOctaveBands = 0;
  std::string saveDir;    // start folder; after a save the folder of the file
  std::string savedFile;  // the file written, empty when none
};

class CSpecifyDifferenceDlg : public CDialog {
public:
  enum { IDD = 372 };
  static constexpr int kFirstRow[7] = {1299, 1300, 1289, 1290, 1291, 1292, 1293};
  static constexpr int kSecondRow[7] = {1303, 1309, 1304, 1305, 1306, 1307, 1308};
  CSpecifyDifferenceDlg(DifferenceChoices& choices, RefMessageHost& messages, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_choices(choices), m_messages(messages) {}

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  DifferenceChoices& m_choices;
  RefMessageHost& m_messages;
};

class CTraceDifferenceDlg : public CDialog {
public:
  enum { IDD = 373, kTable = 1303, kSave = 1304, kTitle = 1311, kStc = 1338 };
  CTraceDifferenceDlg(DifferenceChoices& choices, RefMessageHost& messages, int first, int second,
                      CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_choices(choices), m_messages(messages), m_first(first), m_second(second) {}

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void OnSave();

  DifferenceChoices& m_choices;
  RefMessageHost& m_messages;
  int m_first, m_second;
  TraceDifference m_result;
};
