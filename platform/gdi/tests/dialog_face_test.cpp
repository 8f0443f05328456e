// The dialogs' face (8 points) as the text drawing sets it out, regular and bold, and a small face: each glyph's
// ink stands in columns of its own, an empty column apart from its neighbours' ink, and a blank is a wider run
// of empty columns than any gap between the glyphs of the words beside it.
#include <gtest/gtest.h>

#include <katesting/canvas.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLeft = 10, kTop = 4;

HFONT Face(const char* name, int height, int weight) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, name);
}

HFONT DialogFace(int weight) { return Face("MS Sans Serif", -11, weight); }

// The faces the texts are set in: the dialogs' face, regular and bold, and a bar's caption shrunk to fit.
struct FaceCase {
  const char* name;
  int height, weight;
};
constexpr FaceCase kFaces[] = {{"MS Sans Serif", -11, FW_NORMAL}, {"MS Sans Serif", -11, FW_BOLD}, {"Arial", -9, FW_BOLD}};

// The characters of a UTF-8 text, each with its bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80 && !out.empty()) out.back() += static_cast<char>(c);
    else out.emplace_back(1, static_cast<char>(c));
  }
  return out;
}

// The columns a drawing inks, [first, end); first == end: none.
struct Columns {
  int first = 0, end = 0;
  bool Inked() const { return end > first; }
};

Columns ColumnsOf(const Pixels& ink) {
  if (ink.empty()) return {};
  Columns c{ink.begin()->first, ink.begin()->first + 1};
  for (auto [x, y] : ink) {
    c.first = std::min(c.first, x);
    c.end = std::max(c.end, x + 1);
  }
  return c;
}

// A text as the face sets it out: each character's pen position (from the text's extents) and the columns its
// glyph inks drawn alone there; and the pixels of each glyph drawn alone, together, against the whole text.
struct SetOut {
  std::vector<std::string> characters;
  std::vector<int> pens;
  std::vector<Columns> columns;
  Pixels alone, whole;
};

SetOut Draw(HFONT font, const std::string& text) {
  SetOut out;
  out.characters = Characters(text);
  Canvas cv(240, 20);
  HGDIOBJ old = SelectObject(cv.dc, font);
  SetBkMode(cv.dc, TRANSPARENT);
  std::vector<int> ends(out.characters.size());
  SIZE size{};
  GetTextExtentExPoint(cv.dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size);
  for (size_t i = 0; i < out.characters.size(); ++i) {
    out.pens.push_back(i ? ends[i - 1] : 0);
    cv.Clear(RGB(255, 255, 255));
    const std::string& c = out.characters[i];
    TextOut(cv.dc, kLeft + out.pens[i], kTop, c.c_str(), static_cast<int>(c.size()));
    Pixels ink = cv.Marked();
    out.columns.push_back(ColumnsOf(ink));
    out.alone.insert(ink.begin(), ink.end());
  }
  cv.Clear(RGB(255, 255, 255));
  TextOut(cv.dc, kLeft, kTop, text.c_str(), static_cast<int>(text.size()));
  out.whole = cv.Marked();
  SelectObject(cv.dc, old);
  return out;
}

TEST(DialogFace, GlyphsStandApartAndBlanksReadAsBlanks) {
  const char* texts[] = {"Abs. ft", "Gain", "eqlink28", "JBL eqlink28", "MIDI 1", "1 & 2", "Spectro Range",
                         "\xC2\xB1" "6 dB", "C:/a/b", "Comment:", "Y +/-", "Drop-Down List:"};
  for (const FaceCase& face : kFaces) {
    HFONT font = Face(face.name, face.height, face.weight);
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + " in " + face.name + " " + std::to_string(-face.height) + " px" +
                   (face.weight == FW_BOLD ? " bold" : ""));
      SetOut s = Draw(font, text);
      EXPECT_EQ(s.alone, s.whole) << "the glyphs drawn alone at their pens are not the text";
      // The gaps between neighbouring inked glyphs, and after each, whether a blank came before it.
      struct Gap {
        int columns;
        bool blank;
      };
      std::vector<Gap> gaps;
      int last = -1;
      bool blank = false;
      for (size_t i = 0; i < s.columns.size(); ++i) {
        if (s.characters[i] == " ") blank = true;
        if (!s.columns[i].Inked()) continue;
        if (last >= 0) {
          gaps.push_back({s.columns[i].first - s.columns[static_cast<size_t>(last)].end, blank});
          EXPECT_GE(gaps.back().columns, 1) << "'" << s.characters[static_cast<size_t>(last)] << "' and '"
                                            << s.characters[i] << "' run together";
        }
        last = static_cast<int>(i);
        blank = false;
      }
      // Each blank against the gaps inside the word before it and the word after it.
      for (size_t g = 0; g < gaps.size(); ++g) {
        if (!gaps[g].blank) continue;
        for (size_t k = g; k-- > 0 && !gaps[k].blank;)
          EXPECT_GT(gaps[g].columns, gaps[k].columns) << "blank " << g << " is no wider than the word before";
        for (size_t k = g + 1; k < gaps.size() && !gaps[k].blank; ++k)
          EXPECT_GT(gaps[g].columns, gaps[k].columns) << "blank " << g << " is no wider than the word after";
      }
    }
    DeleteObject(font);
  }
}

// Every printable character of the Western code page the dialogs show (the ASCII range, the plus-minus, degree
// and micro signs) keeps its ink in its own cell, and after every other an empty column stands between them.
TEST(DialogFace, EveryPairOfPrintableCharactersStandsApart) {
  std::vector<std::string> characters;
  for (char c = '!'; c <= '~'; ++c) characters.emplace_back(1, c);
  for (const char* c : {"\xC2\xB1", "\xC2\xB0", "\xC2\xB5"}) characters.emplace_back(c);
  for (int weight : {FW_NORMAL, FW_BOLD}) {
    HFONT font = DialogFace(weight);
    std::vector<Columns> alone;
    for (const std::string& c : characters) {
      SetOut s = Draw(font, c);
      SIZE cell{};
      Canvas measure(4, 4);
      HGDIOBJ old = SelectObject(measure.dc, font);
      GetTextExtentPoint32(measure.dc, c.c_str(), static_cast<int>(c.size()), &cell);
      SelectObject(measure.dc, old);
      Columns ink = s.columns[0];
      ASSERT_TRUE(ink.Inked()) << c;
      EXPECT_GE(ink.first, kLeft) << "'" << c << "' inks left of its cell (weight " << weight << ")";
      EXPECT_LE(ink.end, kLeft + cell.cx) << "'" << c << "' inks past its cell (weight " << weight << ")";
      alone.push_back(ink);
    }
    Canvas measure(4, 4);
    HGDIOBJ old = SelectObject(measure.dc, font);
    int touching = 0;
    for (size_t a = 0; a < characters.size(); ++a)
      for (size_t b = 0; b < characters.size(); ++b) {
        std::string pair = characters[a] + characters[b];
        int ends[2] = {};
        SIZE size{};
        GetTextExtentExPoint(measure.dc, pair.c_str(), static_cast<int>(pair.size()), 0, nullptr, ends, &size);
        if (alone[b].first + ends[0] - alone[a].end < 1 && ++touching <= 10)
          ADD_FAILURE() << "'" << pair << "' runs together (weight " << weight << ")";
      }
    EXPECT_EQ(touching, 0);
    SelectObject(measure.dc, old);
    DeleteObject(font);
  }
}

}  // namespace
