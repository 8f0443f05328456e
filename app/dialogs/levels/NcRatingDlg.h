// NC Rating (dialog 384): the noise-criterion rating of both live inputs from
// their octave-band levels, shown as a table and saved as a text file.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <nc_rating.h>

#include <functional>

class CNcRatingDlg : public CDialog {
public:
  enum { IDD = 384, kTable = 1303, kLabel1 = 1339, kLabel2 = 1340, kSave = 1362 };
  struct Rating {
    double levels1[kNcBands], levels2[kNcBands];  // 63 .. 8000 Hz, 100000.0 without data
    double rating1 = 0, rating2 = 0;
    CString label1, label2;
    CString product;  // the program's name in the saved file's title
  };
  using Message = std::function<void(const char* text)>;
  // The save dialog with a comment field, over owner and starting in folder
  // ("" for none): the chosen path and the comment; false when cancelled.
  using ChooseFile = std::function<bool(CWnd* owner, const char* folder, CString& path, CString& comment)>;

  // lastFolder: where the next save starts, updated by a save.
  CNcRatingDlg(const Rating& rating, CString& lastFolder, Message message, ChooseFile chooseFile,
               CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_rating(rating), m_lastFolder(lastFolder), m_message(std::move(message)),
        m_chooseFile(std::move(chooseFile)) {}

protected:
  BOOL OnInitDialog() override;
  void OnSave();
  DECLARE_MESSAGE_MAP()

private:
  const Rating& m_rating;
  CString& m_lastFolder;
  Message m_message;
  ChooseFile m_chooseFile;
};
