// Image lists: equal-sized images kept as pixels with a transparency mask, drawn onto DCs.
#include "controls_internal.h"

#include <vector>

// Stores images of one fixed size as plain pixel arrays, so the source bitmaps are not needed
// after adding. Both add functions go through AddStrip, which cuts a bitmap into images and
// decides transparency per pixel; ImageList_Draw then writes the pixels one by one to the target
// DC. An image is known by its position in the vector. A pixel is marked transparent only if the
// list was created with ILC_MASK.
struct _IMAGELIST {
  int cx = 16, cy = 16;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  struct Image {
    std::vector<COLORREF> pixels;
    std::vector<bool> transparent;
  };
  std::vector<Image> images;
};

namespace {

// Reads the images of a bitmap strip (and its mask, or the pixels of maskColour) into the list.
int AddStrip(HIMAGELIST list, HBITMAP image, HBITMAP mask, COLORREF maskColour, bool byColour) {
  if (!list || !image) return -1;
  BITMAP bm{};
  // GetObject gives 0 for a handle it can't describe, and a bitmap smaller than one image is
  // refused.
  if (!GetObject(image, sizeof bm, &bm) || bm.bmWidth < list->cx || bm.bmHeight < list->cy) return -1;
  HDC dc = CreateCompatibleDC(nullptr);
  HDC mdc = mask ? CreateCompatibleDC(nullptr) : nullptr;
  HGDIOBJ old = SelectObject(dc, image);
  HGDIOBJ oldMask = mdc ? SelectObject(mdc, mask) : nullptr;
  int first = static_cast<int>(list->images.size());
  // Whole images only: a strip 50 wide with images 16 wide yields 3, and the last 2 columns are
  // dropped.
  for (int n = 0; n < bm.bmWidth / list->cx; ++n) {
    _IMAGELIST::Image img;
    img.pixels.resize(static_cast<size_t>(list->cx * list->cy));
    img.transparent.resize(img.pixels.size());
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        size_t i = static_cast<size_t>(y * list->cx + x);
        COLORREF c = GetPixel(dc, n * list->cx + x, y);
        img.pixels[i] = c;
        // Colour takes precedence over a mask bitmap; in the mask, any colour but black marks a
        // transparent pixel.
        if ((list->flags & ILC_MASK) && byColour) img.transparent[i] = c == maskColour;
        else if ((list->flags & ILC_MASK) && mdc) img.transparent[i] = (GetPixel(mdc, n * list->cx + x, y) & 0xFFFFFF) != 0;
      }
    list->images.push_back(std::move(img));
  }
  // The bitmaps are selected out before their DCs are deleted, leaving the caller free to use or
  // delete them.
  SelectObject(dc, old);
  DeleteDC(dc);
  if (mdc) {
    SelectObject(mdc, oldMask);
    DeleteDC(mdc);
  }
  // The index of the first image added, which for a strip of several is not the last one.
  return static_cast<int>(list->images.size()) > first ? first : -1;
}

}  // namespace

// The two unnamed sizes are ignored, as the vector grows when needed.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto *list = new _IMAGELIST;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy) {
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) { return AddStrip(list, image, mask, 0, false); }

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
  return AddStrip(list, image, nullptr, maskColour, true);
}

int ImageList_ReplaceIcon(HIMAGELIST, int, HICON) { return -1; }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!list) return FALSE;
  // -1 empties the whole list.
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one, so indexes the caller holds past this one change.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  const _IMAGELIST::Image &img = list->images[static_cast<size_t>(index)];
  // Transparent pixels are left undrawn if the caller asks for it or the list has no background;
  // otherwise they get the background colour.
  bool useMask = (list->flags & ILC_MASK) && (style & ILD_TRANSPARENT || list->background == CLR_NONE);
  for (int j = 0; j < list->cy; ++j)
    for (int i = 0; i < list->cx; ++i) {
      size_t k = static_cast<size_t>(j * list->cx + i);
      if (img.transparent[k]) {
        if (useMask) continue;
        if (list->background != CLR_NONE) SetPixelV(dc, x + i, y + j, list->background);
        continue;
      }
      COLORREF c = img.pixels[k];
      // Red and green are halved and blue is averaged with 255: (200, 100, 50) becomes (100, 50,
      // 152).
      if (style & ILD_SELECTED) c = RGB(GetRValue(c) / 2, GetGValue(c) / 2, (GetBValue(c) + 255) / 2);  // half the highlight blue
      SetPixelV(dc, x + i, y + j, c);
    }
  return TRUE;
}

// Returns the colour replaced, so a caller can restore it later.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  if (!list) return CLR_NONE;
  COLORREF old = list->background;
  list->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return list ? list->background : CLR_NONE; }
