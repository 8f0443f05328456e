// CKaApp: the colour schemes of the current configuration.
#include "BuiltinSchemes.h"
#include "KaApp.h"

#include <ka_trace.h>

#include <tqlog.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Keeps the list of colour schemes owned by m_pSchemes and colours the traces from it. A load
// empties the list, reads the chosen display and printing names, adds the built-in schemes and
// then the stored ones, and makes the display scheme current. The display, print and current
// pointers borrow records from that list, so they hold only until it is freed. Saving writes back
// the names, the custom colours and the schemes not built in.
constexpr const char kDefaultDisplay[] = "Black Marble";
constexpr const char kDefaultPrinting[] = "Default Printing Colors";

// Inserting at the head makes a walk meet the newest scheme first, so FindColorScheme returns a
// stored scheme ahead of a built-in one of the same name.
void pushFront(CColorScheme*& head, CColorScheme* scheme) {
  scheme->m_pNext = head;
  head = scheme;
}

// The colours are looked up by the bare scheme name, the other settings by the key derived from
// it. The chosen column of kSchemeColumns supplies the default colours, and an index without a
// name keeps what the record already had.
void readScheme(CConfig& config, CColorScheme* scheme, const char* name, SchemeColumn defaults) {
  CString key;
  config.GetColorSchemeKey(name, key);
  char text[256];
  config.GetCfgStr(key, "sBitmap", "", text, sizeof text);
  scheme->m_sBitmap = text;
  scheme->m_activeType = config.GetCfgInt(key, "activeType", 2);
  scheme->m_buttonType = config.GetCfgInt(key, "buttontype", 2);
  scheme->m_bBgBitmap = config.GetCfgBool(key, "bBgBitmap", 0);
  scheme->m_lineWidth = config.GetCfgInt(key, "LineWidth", 0);
  for (int i = 0; i < kSchemeColors; ++i)
    if (kSchemeColorNames[i])
      scheme->m_colors[i] = static_cast<COLORREF>(
          config.GetCfgColor(name, kSchemeColorNames[i], static_cast<LONG>(kSchemeColumns[i][defaults])));
}

}  // namespace

void CKaApp::ReadColorScheme(CColorScheme* scheme, const char* name) {
  readScheme(m_config, scheme, name, kStoredDefault);
}

void CKaApp::ReadPrintingColorScheme(CColorScheme* scheme, const char* name) {
  readScheme(m_config, scheme, name, kPrintingDefault);
}

// The next pointer is saved first because it lives in the record being deleted. The borrowed
// pointers are cleared too, or they would dangle.
void CKaApp::FreeColorSchemes() {
  while (m_pSchemes) {
    CColorScheme* next = m_pSchemes->m_pNext;
    delete m_pSchemes;
    m_pSchemes = next;
  }
  m_numSchemes = 0;
  m_pDisplayScheme = m_pPrintScheme = m_pCurrentScheme = nullptr;
}

CColorScheme* CKaApp::FindColorScheme(const char* name) {
  for (CColorScheme* s = m_pSchemes; s; s = s->m_pNext)
    if (!std::strcmp(s->m_name, name)) return s;
  return nullptr;
}

// Needs both chosen names filled in beforehand, as it ends by matching them against the list. A
// pointer left null means no scheme added so far has that name; a stored one may still supply it.
void CKaApp::AddBuiltinColorSchemes() {
  m_numSchemes = 7;
  for (const BuiltinScheme& b : kBuiltinSchemes) {
    CColorScheme* s = new CColorScheme;
    s->SetName(b.name);
    for (int i = 0; i < kSchemeColors; ++i) s->m_colors[i] = kSchemeColumns[i][b.column];
    s->m_bBuiltIn = 1;
    s->m_bBgBitmap = b.bitmap ? 1 : 0;
    if (b.bitmap) s->m_sBitmap.Format("%sBackgrounds\\%s", m_config.GetModuleDir(), b.bitmap);
    s->m_buttonType = b.buttonType;
    s->m_activeType = b.activeType;
    s->m_lineWidth = 0;
    pushFront(m_pSchemes, s);
  }
  CColorScheme* printing = new CColorScheme;
  printing->SetName(kDefaultPrinting);
  ReadPrintingColorScheme(printing, kDefaultPrinting);
  printing->m_bBuiltIn = 1;
  pushFront(m_pSchemes, printing);

  m_pDisplayScheme = m_pPrintScheme = nullptr;
  for (CColorScheme* s = m_pSchemes; s; s = s->m_pNext) {
    if (!std::strcmp(s->m_name, m_displaySchemeName)) m_pDisplayScheme = s;
    if (!std::strcmp(s->m_name, m_printSchemeName)) m_pPrintScheme = s;
  }
}

void CKaApp::LoadColorSchemes() {
  // Tested before the freeing, so the dummy configuration leaves the schemes in memory untouched.
  if (IsDummyConfig()) return;
  FreeColorSchemes();

  for (int i = 0; i < 16; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "customColor%d", i + 1);
    m_customColors[i] = static_cast<COLORREF>(m_config.GetCfgLong("customColors", name, 16777215));
  }
  m_config.GetCfgStr("currentColors", "display", kDefaultDisplay, m_displaySchemeName, sizeof m_displaySchemeName);
  m_config.GetCfgStr("currentColors", "printing", kDefaultPrinting, m_printSchemeName, sizeof m_printSchemeName);

  int bits = 0, width = 0;
  m_bLowColorDisplay = m_b800Wide = 0;
  if (m_pPeers->GetScreenMetrics(bits, width)) {
    // A screen of 8 bits and one plane counts as low colour, one of 16 bits does not. If the
    // metrics fail, both flags stay 0.
    m_bLowColorDisplay = bits < 16;
    m_b800Wide = width == 800;
  }
  // The swap must come before the schemes are matched by name. It changes the member itself, so a
  // later SaveColorSchemes stores the substitute.
  if (m_bLowColorDisplay) {
    if (!std::strcmp(m_displaySchemeName, "Dark Metallic") || !std::strcmp(m_displaySchemeName, "Light Metallic") ||
        !std::strcmp(m_displaySchemeName, "Black Marble"))
      std::snprintf(m_displaySchemeName, sizeof m_displaySchemeName, "256 Color Light");
    if (m_bWarn256 && m_pPeers->ShowColorDepthWarning()) m_bWarn256 = 0;
  }

  AddBuiltinColorSchemes();

  int longest = 0;
  int count = m_config.GetNumColorSchemes(&longest);
  if (count > 0) {
    // The extra character is for the terminator: with a longest name of 12, slots are 13 wide and
    // the third name starts at 26. The vector starts zeroed, so an unfilled slot reads as empty
    // and is skipped.
    const int slot = longest + 1;
    std::vector<char> names(static_cast<size_t>(count) * static_cast<size_t>(slot));
    m_config.GetColorSchemeNames(names.data(), slot, count);
    for (int i = 0; i < count; ++i) {
      const char* name = &names[static_cast<size_t>(i) * static_cast<size_t>(slot)];
      if (!*name) continue;
      CColorScheme* s = new CColorScheme;
      // A name that does not fit the record is skipped, not cut: a cut name
      // could be that of another scheme.
      if (!s->SetName(name)) {
        _log(128, "CKaApp::LoadColorSchemes, skipped scheme with a name of more than %d letters: \"%s\"\n",
             kSchemeNameLetters, name);
        delete s;
        continue;
      }
      // Set only after the name was accepted, so neither pointer can refer to a record deleted
      // above. A match here replaces a built-in one.
      if (!std::strcmp(name, m_displaySchemeName)) m_pDisplayScheme = s;
      if (!std::strcmp(name, m_printSchemeName)) m_pPrintScheme = s;
      ReadColorScheme(s, name);
      s->m_bBuiltIn = 0;
      pushFront(m_pSchemes, s);
      ++m_numSchemes;
    }
  }

  // A chosen name that matched nothing falls back to the default; the name is rewritten with it so
  // that name and pointer agree.
  if (!m_pDisplayScheme || !m_pPrintScheme) {
    if (!m_pDisplayScheme) std::snprintf(m_displaySchemeName, sizeof m_displaySchemeName, "%s", kDefaultDisplay);
    if (!m_pPrintScheme) std::snprintf(m_printSchemeName, sizeof m_printSchemeName, "%s", kDefaultPrinting);
    for (CColorScheme* s = m_pSchemes; s; s = s->m_pNext) {
      if (!std::strcmp(s->m_name, m_displaySchemeName)) m_pDisplayScheme = s;
      if (!std::strcmp(s->m_name, m_printSchemeName)) m_pPrintScheme = s;
    }
  }
  m_pCurrentScheme = m_pDisplayScheme;
}

void CKaApp::WriteColorScheme(const char* name, CColorScheme* scheme) {
  for (int i = 0; i < kSchemeColors; ++i)
    if (kSchemeColorNames[i]) m_config.SetCfgColor(name, kSchemeColorNames[i], static_cast<LONG>(scheme->m_colors[i]));
  CString key;
  m_config.GetColorSchemeKey(name, key);
  m_config.SetCfgStr(key, "sBitmap", scheme->m_sBitmap);
  m_config.SetCfgInt(key, "activeType", scheme->m_activeType);
  m_config.SetCfgInt(key, "buttonType", scheme->m_buttonType);
  m_config.SetCfgBool(key, "bBgBitmap", scheme->m_bBgBitmap);
  m_config.SetCfgInt(key, "LineWidth", scheme->m_lineWidth);
}

void CKaApp::SaveColorSchemes() {
  for (int i = 0; i < 16; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "customColor%d", i + 1);
    m_config.SetCfgLong("customColors", name, static_cast<LONG>(m_customColors[i]));
  }
  m_config.SetCfgStr("currentColors", "display", m_displaySchemeName);
  m_config.SetCfgStr("currentColors", "printing", m_printSchemeName);
  for (CColorScheme* s = m_pSchemes; s; s = s->m_pNext)
    if (!s->m_bBuiltIn) WriteColorScheme(s->m_name, s);
}

// With m_bImpulse set, the live channel decides the colour even in transfer mode. Without a scheme
// the result is 0, black.
COLORREF CKaApp::GetLiveTraceColor() {
  if (!m_pCurrentScheme) return 0;
  if (IsTransferMode() && !m_bImpulse) return m_pCurrentScheme->m_colors[kColorTransfer];
  return m_pCurrentScheme->m_colors[m_liveChannel == 1 ? kColorTrace1 : kColorTrace0];
}

void CKaApp::setTraceColors() {
  if (!m_pCurrentScheme) return;
  const COLORREF* colors = m_pCurrentScheme->m_colors;
  using namespace engine_trace;
  // Colours 0 and 1 the live channels, 2 to 6 the references, 16 the time
  // window, 21 the transfer function.
  auto colorOf = [&](int trace) -> int {
    // Has to precede the next test, which would otherwise give this trace its plain channel
    // colour.
    if (trace == kLive1 && IsTransferMode()) return 21;
    if (trace < kLiveWindowed) return trace;
    if (trace == kLiveWindowed || trace == kLivePhaseWindowed) return 16;
    if (trace == kPeakHold0 || trace == kPeakHold1) return trace - kPeakHold0;
    if (trace == kLivePhase) return 21;
    // The offset is kept, so kFirstRefPhase + 2 yields kFirstRef + 2. This is also the
    // fall-through for a trace number not tested above.
    return trace - kFirstRefPhase + kFirstRef;  // the references' phases: the references' colours
  };
  auto logColors = [&](const char* format) {
    int c[6] = {};
    for (int i = 0; i < 6; ++i) c[i] = m_pTraces[i] ? static_cast<int>(m_pTraces[i]->colour) : 0;
    _log(128, format, c[0], c[1], c[2], c[3], c[4], c[5]);
  };
  logColors("setTraceColors before %d %d %d %d %d %d \n");
  for (int i = 0; i < kCount; ++i)
    if (m_pTraces[i]) m_pTraces[i]->colour = static_cast<int32_t>(colors[colorOf(i)]);
  logColors("setTraceColors after %d %d %d %d %d %d \n");
}
