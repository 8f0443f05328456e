/*
 * Keeps a bitmap selected in a memory DC for the object's whole life, so a control's drawing can
 * be read back afterwards.
 */
#include "canvas.h"

#include <afx/AfxControlInterface.h>
#include <win32/user.h>

Canvas::Canvas(int width, int height, COLORREF fill) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  bitmap_ = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  old_ = SelectObject(dc_, bitmap_);
  RECT all{0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  // The bitmap must be deselected before it can be deleted, so the DC gets its first one back.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

HRESULT Canvas::Draw(IUnknown* control, const RECT& bounds) {
  IAfxOleControl* drawn = nullptr;
  HRESULT hr = control->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&drawn));
  if (FAILED(hr)) return hr;
  hr = drawn->Draw(dc_, &bounds);
  drawn->Release();
  return hr;
}
