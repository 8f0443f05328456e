// The occupancy map of one label draw: a byte per logical unit along the
// plot rectangle's side, so that a label is drawn only where no label stands.
#include "label_internal.h"

#include <win32/kernel.h>

#include <cstring>

namespace tqchart {

LabelOccupancy::~LabelOccupancy() { Close(); }

bool LabelOccupancy::Open(int side) {
  Close();
  if (side < 0) side = -side;
  size_ = side + 1;
  handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size_));
  bytes_ = handle_ ? static_cast<uint8_t*>(GlobalLock(handle_)) : nullptr;
  if (!bytes_) {
    Close();
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    return false;
  }
  return true;
}

void LabelOccupancy::Close() {
  if (handle_) {
    if (bytes_) GlobalUnlock(handle_);
    GlobalFree(handle_);
  }
  handle_ = nullptr;
  bytes_ = nullptr;
  size_ = 0;
}

bool LabelOccupancy::IsFree(int start, int length) const {
  if (!bytes_ || length < 0 || start < 0 || start + length > size_) return false;
  for (int i = start; i < start + length; ++i)
    if (bytes_[i]) return false;
  return true;
}

void LabelOccupancy::Mark(int start, int length) {
  if (!bytes_) return;
  int end = start + length;
  if (start < 0) start = 0;
  if (end > size_) end = size_;
  if (end > start) memset(bytes_ + start, 1, static_cast<size_t>(end - start));
}

}  // namespace tqchart
