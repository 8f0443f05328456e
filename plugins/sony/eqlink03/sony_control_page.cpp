/*
 * Builds a table row that reads one image byte through a getter and writes it back through the
 * device's WriteByte, with the column number passed on as the command's channel.
 */
#include "sony_control_page.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"

namespace sony {

PageRow ByteRow(PageRow::Kind kind, int firstId, int columns, std::function<size_t(int)> offset, int parameter,
                bool inverted, std::vector<const char*> entries) {
  PageRow row{kind, firstId, columns};
  row.entries = std::move(entries);
  row.getInt = [offset, inverted](const CMyeq& d, int c) {
    const int value = d.Image()[offset(c)];
    return inverted ? (value == 0 ? 1 : 0) : value;
  };
  // Undoes the getter's inversion: a checked inverted box stores 0, a cleared one 1.
  row.setInt = [offset, inverted, parameter](CMyeq& d, int c, int value) {
    d.WriteByte(offset(c), inverted ? (value ? 0 : 1) : value, parameter, c);
  };
  return row;
}

}  // namespace sony
