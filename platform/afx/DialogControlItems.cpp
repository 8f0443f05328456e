#include "DialogControlItems.h"

#include <win32/com_core.h>
#include <win32/oleauto.h>
#include <win32/rc_constants.h>

#include <cstring>

namespace afx_internal {
namespace {

class Reader {
public:
  explicit Reader(const BYTE* base) : base_(base) {}
  size_t pos = 0;
  WORD Word() {
    WORD w;
    std::memcpy(&w, base_ + pos, 2);
    pos += 2;
    return w;
  }
  DWORD Dword() {
    DWORD d;
    std::memcpy(&d, base_ + pos, 4);
    pos += 4;
    return d;
  }
  short Short() { return static_cast<short>(Word()); }
  // A string or ordinal; the string's UTF-8 text (ordinals give "").
  std::string NameOrOrdinal() {
    WORD first = Word();
    if (first == 0) return std::string();
    if (first == 0xFFFF) {
      Word();
      return std::string();
    }
    pos -= 2;
    return Text();
  }
  std::string Text() {
    std::u16string text;
    for (WORD c; (c = Word()) != 0;) text.push_back(static_cast<char16_t>(c));
    return W32Utf8FromUtf16(reinterpret_cast<const OLECHAR*>(text.c_str()));
  }
  void Align() { pos = (pos + 3) & ~static_cast<size_t>(3); }

private:
  const BYTE* base_;
};

}  // namespace

bool SplitControlItems(const void* dialogTemplate, std::vector<ControlItem>* controls, std::vector<BYTE>* filtered) {
  controls->clear();
  filtered->clear();
  if (!dialogTemplate) return false;
  const BYTE* base = static_cast<const BYTE*>(dialogTemplate);
  Reader r(base);
  WORD version = r.Word(), signature = r.Word();
  bool extended = version == 1 && signature == 0xFFFF;
  DWORD style;
  size_t countAt;
  if (extended) {
    r.Dword();  // help id
    r.Dword();  // extended style
    style = r.Dword();
    countAt = r.pos;
  } else {
    r.pos = 0;
    style = r.Dword();
    r.Dword();
    countAt = r.pos;
  }
  WORD count = r.Word();
  r.pos += 8;  // x, y, cx, cy
  r.NameOrOrdinal();  // menu
  r.NameOrOrdinal();  // class
  r.Text();           // caption
  if (style & DS_SETFONT) {
    r.Word();
    if (extended) {
      r.Word();
      r.Word();  // italic, charset
    }
    r.Text();
  }
  r.Align();
  size_t headerEnd = r.pos;

  struct Span {
    size_t begin, end;
    bool control;
  };
  std::vector<Span> spans;
  for (WORD i = 0; i < count; ++i) {
    r.Align();
    size_t begin = r.pos;
    ControlItem item;
    item.index = i;
    if (extended) {
      r.Dword();  // help id
      r.Dword();  // extended style
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = extended ? r.Dword() : r.Word();
    std::string className = r.NameOrOrdinal();
    item.title = r.NameOrOrdinal();
    WORD extra = r.Word();
    r.pos += extra;
    bool control = !className.empty() && className[0] == '{' && W32GuidFromText(className.c_str(), &item.clsid);
    if (control) controls->push_back(item);
    spans.push_back({begin, r.pos, control});
  }
  if (controls->empty()) return true;

  filtered->assign(base, base + headerEnd);
  WORD kept = static_cast<WORD>(count - controls->size());
  std::memcpy(filtered->data() + countAt, &kept, 2);
  for (const Span& s : spans) {
    if (s.control) continue;
    while (filtered->size() % 4) filtered->push_back(0);
    filtered->insert(filtered->end(), base + s.begin, base + s.end);
  }
  return true;
}

}  // namespace afx_internal
