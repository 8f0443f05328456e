// The detailed reference average (dialog 167): which of the references A to D
// of the current mode go into the average in E, when not all of them can.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CRefInput;

class CRefAverageDlg : public CDialog {
public:
  enum { IDD = 167, kFirstCheck = 321 };  // check box of A; its text follows; B at +2 ...

  // The four inputs A to D of the current mode and the mode's flags of which
  // go into the average (read at the start, written by OK).
  CRefAverageDlg(CRefInput* const inputs[4], BOOL use[4], CWnd* parent = nullptr);

  // "<No Trace>", or type, rate, FFT size and comment of the input.
  static CString DescribeRef(CRefInput* input);
  // Holds a trace and, when something is selected, has the first selection's rate, FFT size and mode.
  BOOL IsCompatible(CRefInput* input) const;
  // The checked inputs, A to D.
  void BuildSelection();

  CRefInput* m_inputs[4] = {};
  int m_check[4] = {};
  CString m_description[4];
  CRefInput* m_selection[4] = {};
  int m_count = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCheck(UINT id);
  DECLARE_MESSAGE_MAP()

private:
  void EnableChecks();
  BOOL* m_use;
};
