// CBitmap: a bitmap.
#pragma once

#include <afx/CGdiObject.h>

// Wraps a bitmap handle kept in the base class's m_hObject: CreateBitmap hands the new handle to
// Attach and returns its result, and the HBITMAP conversion reads it back.
class W32_API CBitmap : public CGdiObject {
  DECLARE_DYNCREATE(CBitmap)
public:
  CBitmap() = default;
  // From the resources of the current resource module.
  BOOL LoadBitmap(LPCTSTR name);
  BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bits, const void* data) {
    return Attach(::CreateBitmap(width, height, planes, bits, data));
  }
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP handle) {
    // The lambda tells the shared lookup which class to construct; the downcast is unchecked, so
    // the object found must be a CBitmap.
    return static_cast<CBitmap*>(FromHandleAs(handle, [] { return static_cast<CGdiObject*>(new CBitmap); }));
  }
};
