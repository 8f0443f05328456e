// A bar control showing a bitmap from the resources, optionally with one
// colour (the background colour) transparent. With the skin flag set the
// bitmap is first looked for in the splash resource module.
#pragma once
#include "CBarButton.h"

#include <win32/gdi_select.h>

#include <optional>

// Makes the splash resource module current and restores the previous one.
class SplashResources {
 public:
  virtual ~SplashResources() = default;
  virtual bool LoadSplashDll() = 0;
  virtual void FreeSplashDll() = 0;
};

class CBarBitmap : public CBarButton {
 public:
  CBarBitmap() = default;
  ~CBarBitmap() override;
  // 1 when a bitmap was loaded (the skin bitmap when the skin flag is set
  // and it exists, else `name`), 0 when neither could be loaded.
  int LoadBitmaps(LPCSTR name, LPCSTR skinName);
  void DrawFace(HDC dc, const RECT& face) override;
  void SetSplashResources(SplashResources* splash) { m_splash = splash; }

  int m_width = 0, m_height = 0;
  int m_skin = 0;

 private:
  void Release();
  CBitmap* m_bitmap = nullptr;
  HBITMAP m_mask = nullptr;
  // The image and its mask stay selected into their own DCs while loaded.
  std::optional<MemoryDC> m_imageDC, m_maskDC;
  SplashResources* m_splash = nullptr;
};
