// Reading DIALOG and DIALOGEX templates.
#include "dialog_template.h"

#include "controls_internal.h"
#include "resource_reader.h"

namespace w32c {
namespace {

// A name field: an ordinal after 0xFFFF, else UTF-16 text.
TemplateName ReadName(ResourceReader &r) {
  TemplateName n;
  size_t at = r.position();
  WORD first = r.read<WORD>();
  if (!r.ok()) return n;
  if (first == 0xFFFF) {
    n.ordinal = r.read<WORD>();
    return n;
  }
  // The WORD just read belongs to the text itself, so the reader steps back before reading it
  // whole.
  r.seek(at);
  n.text = r.text();
  return n;
}

std::string PredefinedClass(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
  }
  // An unknown atom gives an empty name, which makes ParseDialogTemplate fail.
  return "";
}

}  // namespace

// Fills *out in place and appends to its items, so pass a fresh DialogTemplate; after false it may
// hold a partial result.
bool ParseDialogTemplate(const void *data, size_t size, DialogTemplate *out) {
  if (!data || !out) return false;
  ResourceReader r(static_cast<const BYTE *>(data), size);
  DialogTemplate &t = *out;
  WORD version = 0, signature = 0;
  {
    // A second reader looks ahead so that r stays at the start: in a DIALOG template these four
    // bytes are the style.
    ResourceReader probe(static_cast<const BYTE *>(data), size);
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
  t.menu = ReadName(r);
  t.windowClass = ReadName(r);
  t.title = r.text();
  t.hasFont = (t.style & (DS_SETFONT | DS_SHELLFONT)) != 0;
  if (t.hasFont) {
    t.pointSize = r.read<WORD>();
    if (t.extended) {
      t.weight = r.read<WORD>();
      t.italic = r.read<BYTE>();
      t.charset = r.read<BYTE>();
    }
    t.face = r.text();
  }
  // A failed read ends the loop early, whatever count claims, and the final r.ok() then reports
  // it.
  for (WORD i = 0; i < count && r.ok(); ++i) {
    // Names and creation data vary in length, so an item can end off a DWORD boundary; one ending
    // at offset 30 puts the next at 32.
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
    // The id's width differs by format; reading the wrong one would shift every later field of the
    // item.
    item.id = t.extended ? r.read<DWORD>() : r.read<WORD>();
    TemplateName cls = ReadName(r);
    item.className = cls.ordinal ? PredefinedClass(cls.ordinal) : cls.text;
    item.title = ReadName(r);
    WORD extra = r.read<WORD>();
    if (extra) {
      // In a DIALOG template the count includes its own WORD; in DIALOGEX it is the data alone.
      size_t n = t.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
      // With extra = 6, a DIALOG item has 4 bytes of data and a DIALOGEX item 6.
      r.bytes(n, &item.creationData);
    }
    if (item.className.empty()) return false;
    t.items.push_back(std::move(item));
  }
  return r.ok();
}

}  // namespace w32c
