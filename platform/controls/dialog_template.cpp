// Reading DIALOG and DIALOGEX templates.
#include "dialog_template.h"

#include "controls_internal.h"

#include <cstring>

namespace w32c {
namespace {

class Reader {
 public:
  Reader(const BYTE *data, size_t size) : base_(data), size_(size ? size : static_cast<size_t>(1) << 30) {}
  bool ok() const { return ok_; }
  template <class T>
  T read() {
    T v{};
    if (pos_ + sizeof(T) > size_) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, base_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  std::string wideString() {
    std::u16string s;
    for (;;) {
      char16_t c = read<char16_t>();
      if (!ok_ || c == 0) break;
      s += c;
    }
    return Utf16ToUtf8(s.data(), s.size());
  }
  TemplateName name() {
    TemplateName n;
    size_t at = pos_;
    WORD first = read<WORD>();
    if (!ok_) return n;
    if (first == 0xFFFF) {
      n.ordinal = read<WORD>();
      return n;
    }
    pos_ = at;
    n.text = wideString();
    return n;
  }
  void alignDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
  void bytes(size_t n, std::vector<BYTE> *out) {
    if (pos_ + n > size_) {
      ok_ = false;
      return;
    }
    out->assign(base_ + pos_, base_ + pos_ + n);
    pos_ += n;
  }

 private:
  const BYTE *base_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

std::string PredefinedClass(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
  }
  return "";
}

}  // namespace

bool ParseDialogTemplate(const void *data, size_t size, DialogTemplate *out) {
  if (!data || !out) return false;
  Reader r(static_cast<const BYTE *>(data), size);
  DialogTemplate &t = *out;
  WORD version = 0, signature = 0;
  {
    Reader probe(static_cast<const BYTE *>(data), size);
    version = probe.read<WORD>();
    signature = probe.read<WORD>();
  }
  t.extended = version == 1 && signature == 0xFFFF;
  WORD count = 0;
  if (t.extended) {
    r.read<WORD>();
    r.read<WORD>();
    t.helpId = r.read<DWORD>();
    t.exStyle = r.read<DWORD>();
    t.style = r.read<DWORD>();
  } else {
    t.style = r.read<DWORD>();
    t.exStyle = r.read<DWORD>();
  }
  count = r.read<WORD>();
  t.x = r.read<short>();
  t.y = r.read<short>();
  t.cx = r.read<short>();
  t.cy = r.read<short>();
  t.menu = r.name();
  t.windowClass = r.name();
  t.title = r.wideString();
  t.hasFont = (t.style & (DS_SETFONT | DS_SHELLFONT)) != 0;
  if (t.hasFont) {
    t.pointSize = r.read<WORD>();
    if (t.extended) {
      t.weight = r.read<WORD>();
      t.italic = r.read<BYTE>();
      t.charset = r.read<BYTE>();
    }
    t.face = r.wideString();
  }
  for (WORD i = 0; i < count && r.ok(); ++i) {
    r.alignDword();
    TemplateItem item;
    if (t.extended) {
      item.helpId = r.read<DWORD>();
      item.exStyle = r.read<DWORD>();
      item.style = r.read<DWORD>();
    } else {
      item.style = r.read<DWORD>();
      item.exStyle = r.read<DWORD>();
    }
    item.x = r.read<short>();
    item.y = r.read<short>();
    item.cx = r.read<short>();
    item.cy = r.read<short>();
    item.id = t.extended ? r.read<DWORD>() : r.read<WORD>();
    TemplateName cls = r.name();
    item.className = cls.ordinal ? PredefinedClass(cls.ordinal) : cls.text;
    item.title = r.name();
    WORD extra = r.read<WORD>();
    if (extra) {
      // In a DIALOG template the count includes its own WORD; in DIALOGEX it is the data alone.
      size_t n = t.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
      r.bytes(n, &item.creationData);
    }
    if (item.className.empty()) return false;
    t.items.push_back(std::move(item));
  }
  return r.ok();
}

}  // namespace w32c
