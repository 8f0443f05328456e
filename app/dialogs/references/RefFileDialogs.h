// The file dialogs of references and text exports, each the explorer file
// dialog with a template of its own below the standard controls:
// CFileDlgCom (save with a comment), CSaveASCIIDlg (which traces to export,
// and a comment), CRefLoadDlg (a ".ref" file with a preview of its header)
// and CRefGroupLoadDlg (a ".rgp" file with a preview of its description).
// Callers set the start folder, run them and read the path and fields after OK.
#pragma once

#include <afx/CFileDialog.h>
#include <afx/CString.h>

constexpr DWORD kRefFileDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLETEMPLATE;
constexpr const char kRefFileFilter[] = "Reference Files (*.ref) |*.ref|| ";
constexpr const char kGroupFileFilter[] = "Reference Group Files (*.rgp) |*.rgp|| ";
constexpr const char kTextFileFilter[] = "Text Files (*.txt) |*.txt|| ";

// Points a dialog at a template of the program and a start folder ("" for none).
void UseRefDialogTemplate(CFileDialog& dialog, const char* templateName, const char* folder);

class CFileDlgCom : public CFileDialog {
public:
  enum { kCommentId = 1260 };
  CFileDlgCom(BOOL open, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent = nullptr)
      : CFileDialog(open, defaultExt, fileName, flags, filter, parent) {}
  CString m_comment;  // the comment edit's text (the caller may preset it)

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// What the ASCII export offers: the mode, whether the analyzer runs, whether
// time windowing is on and which references can be exported.
struct AsciiTraceOffer {
  bool transfer = false, running = false, timeWindowing = false;
  bool refUsable[5] = {};
};

class CSaveASCIIDlg : public CFileDlgCom {
public:
  // Check boxes in trace order 0..7.
  static constexpr int kTraceBoxes[8] = {1282, 1288, 1283, 1284, 1285, 1286, 1287, 1289};
  CSaveASCIIDlg(const AsciiTraceOffer& offer, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                CWnd* parent = nullptr)
      : CFileDlgCom(FALSE, defaultExt, fileName, flags, filter, parent), m_offer(offer) {}
  // The boxes the offer enables and the traces ticked at the start.
  static void Defaults(const AsciiTraceOffer& offer, bool enabled[8], int chosen[8]);
  int m_traces[8] = {};  // chosen traces (display-trace numbers 0..7)

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  AsciiTraceOffer m_offer;
};

class CRefLoadDlg : public CFileDialog {
public:
  enum { kCommentId = 1278, kRateId = 1279, kFftId = 1280, kVersionId = 1281 };
  using CFileDialog::CFileDialog;

protected:
  void OnFileNameChange() override;
};

class CRefGroupLoadDlg : public CFileDialog {
public:
  enum { kDescriptionId = 1010 };
  using CFileDialog::CFileDialog;

protected:
  void OnFileNameChange() override;
};
