// DrawText's word breaks in texts of scripts that write no blanks between words.
#include <gtest/gtest.h>

#include <katesting/canvas.h>

#include <string>

namespace {

// Chinese wraps between its characters to the width; a closing mark stays with the character before it and
// an opening one with the character after it; blanks still break Latin words, which stay whole.
TEST(LineBreaks, ChineseBreaksBetweenCharactersToTheWidth) {
  Canvas cv(10, 10);
  HFONT f = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
  HGDIOBJ old = SelectObject(cv.dc, f);
  auto width = [&](const std::string& s) {
    SIZE e{};
    GetTextExtentPoint32(cv.dc, s.c_str(), static_cast<int>(s.size()), &e);
    return static_cast<int>(e.cx);
  };
  // The lines DrawText breaks the text into at the width, as the widths of the lines' texts.
  auto lines = [&](const std::string& s, int w) {
    TEXTMETRIC tm;
    GetTextMetrics(cv.dc, &tm);
    RECT r{0, 0, w, 0};
    return DrawText(cv.dc, s.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX) / tm.tmHeight;
  };
  const std::string sentence = "警告所有两通道的转换功能的参考轨迹将移除";  // twenty characters, no blank
  ASSERT_GT(width("警"), 0);
  struct Case {
    std::string text;
    int width;
    int lines;
  };
  const Case cases[] = {
      {sentence, width(sentence), 1},
      {sentence, width(sentence.substr(0, 10 * 3)), 2},  // ten characters a line
      {sentence, width(sentence.substr(0, 5 * 3)), 4},
      // "。" does not begin a line: at two characters a line the character before it goes down with it.
      {"删除。所有。", width("删除"), 4},
      // "（" does not end a line: it goes down with the character after it.
      {"删（除所", width("删（"), 3},
      // Latin words break at blanks only.
      {"Remove all reference traces", width("Remove all"), 3},
      {"Unbreakablewordwithoutblanks", width("Unbreakable"), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.lines) << c.text << " at " << c.width;

  // Drawn at ten characters a line, no line reaches past the width.
  Canvas wide(400, 80);
  SelectObject(wide.dc, f);
  SetBkMode(wide.dc, TRANSPARENT);
  RECT room{0, 0, width(sentence.substr(0, 10 * 3)), 80};
  DrawText(wide.dc, sentence.c_str(), -1, &room, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
  EXPECT_LE(wide.Bounds().right, room.right + 1);
  SelectObject(wide.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(SelectObject(cv.dc, old));
}

}  // namespace
