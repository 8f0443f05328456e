// CGdiObject: the base of the drawing-object wrappers (pens, brushes, fonts,
// bitmaps, palettes, regions). The object owns its handle: the destructor and
// DeleteObject delete it. FromHandle gives the object attached to a handle, or
// a temporary one deleted at idle time (DeleteTempMap) that never deletes
// the handle.
#pragma once

#include <afx/CObject.h>
#include <win32/gdi.h>

class W32_API CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ handle);
  static void DeleteTempMap();
  BOOL Attach(HGDIOBJ handle);  // FALSE when null or already attached to an object
  HGDIOBJ Detach();
  BOOL DeleteObject();  // deletes the handle; FALSE when there is none
  int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
  BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }
  BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }

protected:
  // FromHandle for a derived class: a temporary object is made by make.
  static CGdiObject* FromHandleAs(HGDIOBJ handle, CGdiObject* (*make)());
};
