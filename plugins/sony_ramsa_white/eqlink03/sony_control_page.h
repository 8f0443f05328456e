// A page of the Sony System Control window made from a table: each row is
// one setting of one or more channels (a column per channel, control ids
// counting up from the first column's), with how the model's value is shown
// and taken back and which step operation its spin runs.
#pragma once

#include <CTabbedControlDlg.h>
#include <afx/CString.h>

#include <functional>
#include <string>
#include <vector>

#include "sony_image.h"

class CMyeq;

namespace sony {

struct PageRow {
  enum Kind { kCheck, kList, kText, kFloat };
  PageRow(Kind k, int first, int count, int spin = 0) : kind(k), firstId(first), columns(count), firstSpin(spin) {}
  Kind kind;
  int firstId;
  int columns;
  int firstSpin;  // the spin of column 0; 0 when the row has none
  std::vector<const char*> entries;  // a list's entries
  // Checks and lists hold an int, text rows a text, float rows a number.
  std::function<int(const CMyeq&, int column)> getInt;
  std::function<void(CMyeq&, int column, int value)> setInt;
  std::function<std::string(const CMyeq&, int column)> getText;
  std::function<void(CMyeq&, int column, const std::string& text)> setText;
  std::function<float(const CMyeq&, int column)> getFloat;
  std::function<void(CMyeq&, int column, float value)> setFloat;
  // Whether a shown number differs from the model (by default: from the shown form of the model's value).
  std::function<bool(const CMyeq&, int column, float value)> floatDiffers;
  std::function<void(CMyeq&, int column, bool up)> step;
};

// A check box or list backed by one image byte and its "$" parameter
// (channel of column c: c; an inverted box is checked while the byte is 0).
PageRow ByteRow(PageRow::Kind kind, int firstId, int columns, std::function<size_t(int column)> offset,
                int parameter, bool inverted = false, std::vector<const char*> entries = {});

class CSonyPage : public CControlPage {
public:
  // A column header: "(%c) " and the host's name of the channel.
  struct Header {
    int id;
    char label;
    int channel;
  };
  CSonyPage(UINT templateId, CMyeq& device, std::vector<Header> headers);

  BOOL OnInitDialog() override;
  void LoadFromModel() override;
  void RefreshFromModel() override;
  void ApplyToModel() override;
  bool Step(int spinId, bool up) override;

  // A shown value, as the tests and the enables read it.
  int IntOf(int firstId, int column) const;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // What a page shows beyond its rows (for example radio buttons set by hand).
  virtual void LoadExtras() {}
  // Every shown value as one text, to see whether a refresh changed any.
  std::string Shown() const;
  PageRow* RowOf(int firstId);

  CMyeq& m_device;
  std::vector<PageRow> m_rows;
  std::vector<std::vector<int>> m_ints;
  std::vector<std::vector<CString>> m_texts;
  std::vector<std::vector<float>> m_floats;
  std::vector<Header> m_headerSpecs;
  std::vector<CString> m_headers;
  // Rows are added by the pages' constructors; their members are sized here.
  void AddRow(PageRow row);
};

}  // namespace sony
