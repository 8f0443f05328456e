// Text: extents and metrics by height, rotation direction, alignment, DrawText layout.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <katesting/canvas.h>
#include <win32/dialog_units.h>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

HFONT Font(int height, const char* face = "Arial", int escapement = 0, int weight = FW_NORMAL) {
  return CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

TEST(Text, HeightSelectsCharacterOrCellHeight) {
  Canvas cv(10, 10);
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma", "System"}) {
    HFONT f = Font(-20, face);
    HGDIOBJ old = SelectObject(cv.dc, f);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << face;  // character height
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << face;
    EXPECT_GT(tm.tmAveCharWidth, 0) << face;
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << face;
    DeleteObject(SelectObject(cv.dc, old));

    f = Font(20, face);
    old = SelectObject(cv.dc, f);
    ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 20) << face;  // cell height
    DeleteObject(SelectObject(cv.dc, old));
  }
}

TEST(Text, ExtentGrowsWithTextAndFontAndFollowsTheMapping) {
  Canvas cv(10, 10);
  HFONT f = Font(-16);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SIZE one, two, empty;
  GetTextExtentPoint32(cv.dc, "Level", 5, &one);
  GetTextExtentPoint32(cv.dc, "LevelLevel", 10, &two);
  GetTextExtentPoint32(cv.dc, "", 0, &empty);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(empty.cx, 0);
  TEXTMETRIC tm;
  GetTextMetrics(cv.dc, &tm);
  EXPECT_EQ(one.cy, tm.tmHeight);
  int widths[5];
  ASSERT_TRUE(GetCharWidth(cv.dc, 'L', 'L', widths));
  int sum = 0;
  for (char c : std::string("Level")) {
    int w;
    GetCharWidth(cv.dc, static_cast<UINT>(c), static_cast<UINT>(c), &w);
    sum += w;
  }
  EXPECT_EQ(sum, one.cx);
  // Twice the logical units per pixel: half the logical extent of the same pixels.
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  SetWindowExtEx(cv.dc, 2, 2, nullptr);
  SetViewportExtEx(cv.dc, 1, 1, nullptr);
  HFONT big = Font(-32);
  SelectObject(cv.dc, big);
  SIZE mapped;
  GetTextExtentPoint32(cv.dc, "Level", 5, &mapped);
  EXPECT_NEAR(mapped.cx, 2 * one.cx, 2);
  SelectObject(cv.dc, old);
  DeleteObject(f);
  DeleteObject(big);
}

TEST(Text, TextOutInkSitsBelowTheTopReferenceAndAboveTheBaselineReference) {
  Canvas cv(120, 60);
  HFONT f = Font(-20);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  TextOut(cv.dc, 10, 10, "HHH", 3);  // TA_TOP: the ink starts below y = 10
  RECT b = cv.Bounds();
  SIZE ext;
  GetTextExtentPoint32(cv.dc, "HHH", 3, &ext);
  EXPECT_GE(b.top, 10);
  EXPECT_GE(b.left, 10);
  EXPECT_LE(b.right, 10 + ext.cx + 1);
  cv.Clear(kWhite);
  SetTextAlign(cv.dc, TA_BASELINE | TA_RIGHT);
  TextOut(cv.dc, 100, 40, "HHH", 3);  // ends at x = 100, rests on y = 40
  b = cv.Bounds();
  EXPECT_EQ(b.bottom, 40);
  EXPECT_LE(b.right, 100);
  EXPECT_GE(b.right, 100 - 4);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, WidthStretchesTheFont) {
  Canvas cv(10, 10);
  HFONT normal = Font(-20);
  HFONT wide = CreateFont(-20, 20, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(cv.dc, normal);
  SIZE a, b;
  TEXTMETRIC tm;
  GetTextExtentPoint32(cv.dc, "Level", 5, &a);
  SelectObject(cv.dc, wide);
  GetTextExtentPoint32(cv.dc, "Level", 5, &b);
  GetTextMetrics(cv.dc, &tm);
  EXPECT_EQ(tm.tmAveCharWidth, 20);
  EXPECT_GT(b.cx, a.cx * 3 / 2);
  EXPECT_EQ(b.cy, a.cy);
  SelectObject(cv.dc, old);
  DeleteObject(normal);
  DeleteObject(wide);
}

// The dialogs' bitmap face stands in with its cell and its dialog units (6 by 13 pixels at 8 points), while
// its letters run at the stand-in's own whole-pixel widths: a text measures the sum of its pieces, but for the
// column a piece may move on to keep its first glyph apart from the one before. Other faces' units are their
// letters'.
TEST(Text, DialogUnitsOfTheBitmapFaceAndOfOthers) {
  Canvas cv(10, 10);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HFONT dialog = Font(-11, "MS Sans Serif");
  HGDIOBJ old = SelectObject(cv.dc, dialog);
  SIZE units{0, 0}, all{0, 0};
  ASSERT_TRUE(W32GetFontDialogUnits(cv.dc, &units));
  EXPECT_EQ(units.cx, 6);
  EXPECT_EQ(units.cy, 13);
  GetTextExtentPoint32(cv.dc, letters, 52, &all);
  EXPECT_NEAR(all.cx, 52 * 6, 52 / 2);  // about as wide as the face it stands for
  int pieces = 0;
  for (int i = 0; i < 52; i += 4) {
    SIZE piece{0, 0};
    GetTextExtentPoint32(cv.dc, letters + i, 4, &piece);
    pieces += piece.cx;
  }
  EXPECT_LE(pieces, all.cx);
  EXPECT_GE(pieces, all.cx - 52 / 4);
  TEXTMETRIC tm;
  GetTextMetrics(cv.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 13);
  DeleteObject(SelectObject(cv.dc, Font(-16)));
  ASSERT_TRUE(W32GetFontDialogUnits(cv.dc, &units));
  GetTextExtentPoint32(cv.dc, letters, 52, &all);
  EXPECT_EQ(units.cx, (all.cx + 26) / 52);
  GetTextMetrics(cv.dc, &tm);
  EXPECT_EQ(units.cy, tm.tmHeight);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, OpaqueBackgroundFillsTheCell) {
  Canvas cv(80, 40);
  HFONT f = Font(-14);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkColor(cv.dc, RGB(0, 0, 255));
  SetBkMode(cv.dc, OPAQUE);
  TextOut(cv.dc, 5, 5, "ab", 2);
  SIZE ext;
  GetTextExtentPoint32(cv.dc, "ab", 2, &ext);
  RECT b = cv.Bounds();
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.right, 5 + ext.cx);
  EXPECT_EQ(b.bottom, 5 + ext.cy);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, EscapementRotatesCounterClockwise) {
  // 90 degrees: the text runs upwards from the reference point.
  Canvas cv(80, 120);
  HFONT f = Font(-16, "Arial", 900);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  SetTextAlign(cv.dc, TA_BASELINE | TA_LEFT);
  TextOut(cv.dc, 40, 110, "LEVEL", 5);
  RECT b = cv.Bounds();
  SIZE ext;
  GetTextExtentPoint32(cv.dc, "LEVEL", 5, &ext);
  EXPECT_LE(b.bottom, 111);
  EXPECT_GT(b.bottom - b.top, ext.cx - 4);  // long along y
  EXPECT_LT(b.right - b.left, ext.cx / 2);  // narrow along x
  EXPECT_LE(b.right, 41);                   // glyph tops point left, ink left of the baseline
  DeleteObject(SelectObject(cv.dc, old));
  // 270 degrees: downwards, ink right of the baseline.
  cv.Clear(kWhite);
  f = Font(-16, "Arial", 2700);
  old = SelectObject(cv.dc, f);
  TextOut(cv.dc, 40, 10, "LEVEL", 5);
  b = cv.Bounds();
  EXPECT_GE(b.top, 9);
  EXPECT_GT(b.bottom - b.top, ext.cx - 4);
  EXPECT_GE(b.left, 39);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, ChineseTextRendersInk) {
  Canvas cv(80, 40);
  HFONT f = Font(-16, "\xE5\xAE\x8B\xE4\xBD\x93");
  HGDIOBJ old = SelectObject(cv.dc, f);
  const char* text = "\xE9\xA2\x91\xE7\x8E\x87";  // two ideographs
  SIZE ext;
  GetTextExtentPoint32(cv.dc, text, static_cast<int>(std::strlen(text)), &ext);
  EXPECT_GE(ext.cx, 28);
  SetBkMode(cv.dc, TRANSPARENT);
  TextOut(cv.dc, 2, 2, text, static_cast<int>(std::strlen(text)));
  EXPECT_GT(cv.Marked().size(), 20u);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, ExtTextOutClipsToItsRectangleAndOpaqueFillsIt) {
  Canvas cv(80, 40);
  HFONT f = Font(-20);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  RECT clip{10, 10, 20, 40};
  ExtTextOut(cv.dc, 5, 10, ETO_CLIPPED, &clip, "WWWW", 4, nullptr);
  RECT b = cv.Bounds();
  EXPECT_GE(b.left, 10);
  EXPECT_LE(b.right, 20);
  cv.Clear(kWhite);
  SetBkColor(cv.dc, RGB(0, 255, 0));
  RECT box{30, 5, 70, 35};
  ExtTextOut(cv.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  EXPECT_EQ(cv.At(30, 5), RGB(0, 255, 0));
  EXPECT_EQ(cv.At(69, 34), RGB(0, 255, 0));
  EXPECT_EQ(cv.At(70, 34), kWhite);
  DeleteObject(SelectObject(cv.dc, old));
}

TEST(Text, DrawTextCentresASingleLineAndMeasuresLines) {
  Canvas cv(100, 60);
  HFONT f = Font(-12);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  RECT r{0, 0, 100, 60};
  DrawText(cv.dc, "OK", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT b = cv.Bounds();
  EXPECT_NEAR((b.left + b.right) / 2.0, 50, 2);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, 30, 4);

  TEXTMETRIC tm;
  GetTextMetrics(cv.dc, &tm);
  RECT calc{0, 0, 0, 0};
  int h = DrawText(cv.dc, "one\ntwo\nthree", -1, &calc, DT_CALCRECT);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  SIZE three;
  GetTextExtentPoint32(cv.dc, "three", 5, &three);
  EXPECT_EQ(calc.right, three.cx);
  // Word breaks keep each line within the width.
  RECT narrow{0, 0, 40, 0};
  h = DrawText(cv.dc, "aa bb cc dd ee", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(h, tm.tmHeight);
  // A prefix character is not drawn as '&'.
  SIZE amp, plain;
  RECT pr{0, 0, 0, 0};
  DrawText(cv.dc, "&File", -1, &pr, DT_CALCRECT | DT_SINGLELINE);
  GetTextExtentPoint32(cv.dc, "File", 4, &plain);
  GetTextExtentPoint32(cv.dc, "&File", 5, &amp);
  EXPECT_EQ(pr.right, plain.cx);
  EXPECT_GT(amp.cx, plain.cx);
  DeleteObject(SelectObject(cv.dc, old));
}

// A path too wide for its room keeps its file name whole and as much of its start as fits, with "..." between
// them in place of the middle; a path that fits is drawn as it is.
TEST(Text, PathEllipsisKeepsTheFileNameAndTheStart) {
  HFONT f = Font(-12);
  const std::string path = "/home/user/measurements/living room/front.eqp", tail = "/front.eqp";
  auto drawn = [&](const std::string& text, int width, UINT format) {
    Canvas cv(400, 20);
    HGDIOBJ old = SelectObject(cv.dc, f);
    SetBkMode(cv.dc, TRANSPARENT);
    RECT r{0, 0, width, 20};
    DrawText(cv.dc, text.c_str(), -1, &r, format | DT_SINGLELINE | DT_NOPREFIX);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 400; ++x) pixels.push_back(GetPixel(cv.dc, x, y));
    SelectObject(cv.dc, old);
    return pixels;
  };
  Canvas measure(10, 10);
  HGDIOBJ old = SelectObject(measure.dc, f);
  auto width = [&](const std::string& text) {
    SIZE s;
    GetTextExtentPoint32(measure.dc, text.c_str(), static_cast<int>(text.size()), &s);
    return static_cast<int>(s.cx);
  };
  const int room = width("/home/user" + std::string("...") + tail) + 1;
  EXPECT_EQ(drawn(path, room, DT_PATH_ELLIPSIS), drawn("/home/user..." + tail, 400, 0));
  EXPECT_EQ(drawn(path, 400, DT_PATH_ELLIPSIS), drawn(path, 400, 0));
  SelectObject(measure.dc, old);
  DeleteObject(f);
}

TEST(Text, EnumFontFamiliesOffersTheFamiliarNames) {
  Canvas cv(4, 4);
  struct Seen {
    bool arial = false, courier = false;
  } seen;
  EnumFontFamilies(
      cv.dc, nullptr,
      [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM p) -> int {
        auto* s = reinterpret_cast<Seen*>(p);
        if (std::strcmp(lf->lfFaceName, "Arial") == 0) s->arial = (type & TRUETYPE_FONTTYPE) && tm->tmHeight > 0;
        if (std::strcmp(lf->lfFaceName, "Courier New") == 0) s->courier = true;
        return 1;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_TRUE(seen.arial);
  EXPECT_TRUE(seen.courier);
}

// Each face reports its family in the high four bits of lfPitchAndFamily, and
// its pitch in the low two; the text metrics carry the same family.
TEST(Text, EnumFontFamiliesReportsEachFacesFamily) {
  Canvas cv(4, 4);
  std::map<std::string, std::pair<int, int>> seen;  // face -> (lfPitchAndFamily, tmPitchAndFamily)
  EnumFontFamilies(
      cv.dc, nullptr,
      [](const LOGFONT* lf, const TEXTMETRIC* tm, DWORD, LPARAM p) -> int {
        (*reinterpret_cast<std::map<std::string, std::pair<int, int>>*>(p))[lf->lfFaceName] = {
            lf->lfPitchAndFamily, tm->tmPitchAndFamily};
        return 1;
      },
      reinterpret_cast<LPARAM>(&seen));
  const struct {
    const char* face;
    int family, pitch;
  } cases[] = {{"Arial", FF_SWISS, VARIABLE_PITCH},
               {"Times New Roman", FF_ROMAN, VARIABLE_PITCH},
               {"Courier New", FF_MODERN, FIXED_PITCH},
               {"Script", FF_SCRIPT, VARIABLE_PITCH},
               {"Liberation Serif", FF_ROMAN, VARIABLE_PITCH},
               {"DejaVu Sans Mono", FF_MODERN, FIXED_PITCH}};
  for (const auto& c : cases) {
    ASSERT_TRUE(seen.count(c.face)) << c.face;
    EXPECT_EQ(seen[c.face].first & 0xF0, c.family) << c.face;
    EXPECT_EQ(seen[c.face].first & 3, c.pitch) << c.face;
    EXPECT_EQ(seen[c.face].second & 0xF0, c.family) << c.face;
  }
}

}  // namespace
