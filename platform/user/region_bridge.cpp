#include "region_bridge.h"

#include <win32/gdi.h>

#include <vector>

namespace w32u {

HRGN MakeHrgn(const RectRegion &r) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  if (!all) return nullptr;
  SetHrgn(all, r);
  return all;
}

int SetHrgn(HRGN target, const RectRegion &r) {
  if (!target) return ERROR;
  SetRectRgn(target, 0, 0, 0, 0);
  int type = NULLREGION;
  for (const RECT &rc : r.rects()) {
    HRGN piece = CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
    if (!piece) return ERROR;
    type = CombineRgn(target, target, piece, RGN_OR);
    DeleteObject(piece);
  }
  return type;
}

RectRegion FromHrgn(HRGN h) {
  RectRegion out;
  DWORD size = h ? GetRegionData(h, 0, nullptr) : 0;
  if (size < sizeof(RGNDATAHEADER)) return out;
  std::vector<uint8_t> buffer(size);
  RGNDATA *data = reinterpret_cast<RGNDATA *>(buffer.data());
  if (GetRegionData(h, size, data) == 0) return out;
  const RECT *rects = reinterpret_cast<const RECT *>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) out.add(rects[i]);
  return out;
}

}  // namespace w32u
