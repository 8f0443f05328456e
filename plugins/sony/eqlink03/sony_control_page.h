// A page of the Sony System Control window made from a table: each row is
// one setting of one or more channels (a column per channel, control ids
// counting up from the first column's), with how the model's value is shown
// and taken back and which step operation its spin runs.
#pragma once

#include <table_page.h>
#include <afx/CString.h>

#include <functional>
#include <string>
#include <vector>

#include "sony_image.h"

class CMyeq;

namespace sony {

using PageRow = plugin::TablePageRow<CMyeq>;

// A check box or list backed by one image byte and its "$" parameter
// (channel of column c: c; an inverted box is checked while the byte is 0).
PageRow ByteRow(PageRow::Kind kind, int firstId, int columns, std::function<size_t(int column)> offset,
                int parameter, bool inverted = false, std::vector<const char*> entries = {});

using CSonyPage = plugin::CTablePage<CMyeq>;

}  // namespace sony
