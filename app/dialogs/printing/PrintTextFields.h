// The texts and switches printed with a page (titles, notes, date, created-by
// line) and the "show before printing" switch, as the Custom Print
// Information dialog and the Printing option page edit them.
#pragma once

#include <KaSettings.h>
#include <afx/CDataExchange.h>
#include <afx/CString.h>

struct PrintTextFields {
  enum {
    kTitle1 = 1019, kTitle2 = 1020, kTitle3 = 1021, kNotes1 = 1022, kNotes2 = 1025, kDate = 1023,
    kCreatedBy = 1038, kCreatedByText = 1026, kShowCustom = 1024
  };
  static constexpr int kCreatedByChars = kCreatedByLetters;

  void Load(const KaSettings& s);
  void Exchange(CDataExchange* dx);
  // The created-by text is editable exactly while its line is printed.
  void EnableCreatedBy(HWND dialog) const;
  // The created-by check box clicked: the line toggles, the controls show the values.
  void OnCreatedBy(HWND dialog);
  void Store(KaSettings& s) const;

  int date = 0, showCustom = 0, createdBy = 0;
  CString titles[3], notes[2], createdByText;
};
