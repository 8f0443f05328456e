// The reference registers of the application: reference group files, the
// references of the last run ("$lastexit.rgp") and the two lists of earlier
// reference comments ("rtacom.txt", "xfercom.txt"). Those three belong to the
// user: written into the user's folder, read from there, and from the
// program folder's "System" (the installed defaults) while the user has none.
#include "KaApp.h"
#include "MainFrame.h"
#include "MainFrameBarIds.h"

#include <CBarButton.h>

#include <ref_group.h>
#include <ref_input.h>
#include <tqlog.h>
#include <user_folder.h>
#include <win32/crt.h>
#include <win32/window_text.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {
constexpr int kComments = 100;
constexpr const char* kCommentFiles[2] = {"rtacom.txt", "xfercom.txt"};
constexpr const char kExitGroup[] = "$lastexit.rgp";

class AppRefHost : public CRefRegisterHost {
public:
  explicit AppRefHost(CKaApp& app) : m_app(app) {}
  bool IsTransferMode() override { return m_app.IsTransferMode() != 0; }
  void ShowMessage(const char* text) override { m_app.AppMessageBox(text, MB_OK); }
  WeightingCurve* FindWeightingCurve(const char* name) override {
    for (WeightingCurve* curve = m_app.m_pWeightingList; curve; curve = curve->next) {
      std::string curveName;
      curve->GetName(curveName);
      if (curveName == name) return curve;
    }
    return nullptr;
  }

private:
  CKaApp& m_app;
};

// The user's copy of one of the files above when there is one, else the program folder's.
std::string UserFileOrDefault(const char* programFolder, const char* name) {
  const std::string own = UserFile(name);
  if (w32_access(own.c_str(), 0) == 0) return own;
  return std::string(programFolder) + "System\\" + name;
}

// A reference group (0 to 4), or -1 for none.
int GroupOrNone(int group) { return group >= 0 && group <= 4 ? group : -1; }
}  // namespace

CRefRegisterHost& CKaApp::RefRegisterHost() {
  if (!m_refHost) m_refHost = std::make_unique<AppRefHost>(*this);
  return *m_refHost;
}

CRefInput* CKaApp::RefInput(int n) {
  if (n < 0 || n > 4) return nullptr;
  return static_cast<CRefInput*>(m_pInputs[(IsTransferMode() ? 6 : 1) + n]);
}

int CKaApp::saverefs(const char* path, const char* description) {
  RefGroupTables tables;
  for (int bank = 0; bank < 2; ++bank) {
    for (int g = 0; g < 5; ++g) {
      tables.shownSlot[bank][g] = static_cast<uint8_t>(m_refSlots[bank][g] & 3);
      const auto* input = static_cast<const CRefInput*>(m_pInputs[1 + 5 * bank + g]);
      tables.showing[bank][g] = input && input->showing ? 1 : 0;
    }
  }
  // The current mode's active reference is the one the bar shows (its label, Flip, Capture, Erase), whatever
  // trace was drawn in front last: a live trace chosen, or the reference hidden and shown again by subtract mode.
  const int transfer = IsTransferMode() ? 1 : 0;
  tables.active[transfer] = static_cast<int8_t>(GroupOrNone(m_refGroup));
  tables.active[1 - transfer] = static_cast<int8_t>(GroupOrNone(m_otherActiveRef));
  return WriteRefGroup(path, description, m_refRegisters, tables);
}

void CKaApp::loadrefs(const char* path) {
  BeginWaitCursor();
  const BYTE mode = m_programMode;
  RefGroupReader reader;
  if (!reader.Open(path)) {
    m_bStarted = 1;
    EndWaitCursor();
    return;
  }
  const RefGroupTables& t = reader.tables;
  for (int bank = 0; bank < 2; ++bank)
    for (int g = 0; g < 5; ++g) m_refSlots[bank][g] = t.shownSlot[bank][g];
  int noteShown = 0;
  for (int bank = 0; bank < 2; ++bank) {
    m_programMode = static_cast<BYTE>(bank + 1);
    reader.ReadBank(bank, m_refRegisters[bank], RefRegisterHost(), &noteShown, [&](int index) {
      const int g = index / CRefRegister::kSlotsPerGroup;
      if (index % CRefRegister::kSlotsPerGroup != t.shownSlot[bank][g]) return;
      m_pPeers->LoadRefRegister(g, &m_refRegisters[bank][index]);
      if (bank == 1 || !t.showing[bank][g]) m_pPeers->HideRef(g);
    });
    for (int g = 0; g < 5; ++g)
      if (CRefInput* input = RefInput(g)) input->showing = t.showing[bank][g];
  }
  reader.Close();
  m_programMode = mode;
  m_pPeers->ReshowRefs();
  // Each mode's active reference: the current mode's becomes the one the bar shows, the other mode's is
  // remembered for when that mode is entered.
  const int current = IsTransferMode() ? 1 : 0;
  for (int bank = 0; bank < 2; ++bank) {
    const int n = GroupOrNone(t.active[bank]);
    if (n < 0) continue;
    m_programMode = static_cast<BYTE>(bank + 1);
    if (bank == current) m_pPeers->NewRef(n, 1, 0);
    SetActiveRef(n + 2);
  }
  m_programMode = mode;
  m_otherActiveRef = GroupOrNone(t.active[1 - current]);
  UpdateActiveRefColor();
  CheckBandWindow();
  m_pPeers->NewCoherenceTrace();
  m_pPeers->ApplyAxisRanges(1);
  EndWaitCursor();
}

int CKaApp::IsReadableRefGroup(const char* path) {
  RefGroupReader reader;
  if (!reader.Open(path)) return 0;
  const BYTE mode = m_programMode;
  int wanted = 0, read = 0, noteShown = 1;
  for (int bank = 0; bank < 2; ++bank) {
    // The images are checked against the mode of their bank, into scratch registers.
    m_programMode = static_cast<BYTE>(bank + 1);
    auto scratch = std::make_unique<CRefRegister[]>(CRefRegister::kBankSize);
    for (int i = 0; i < CRefRegister::kBankSize; ++i) wanted += reader.tables.present[bank][i] == 1 ? 1 : 0;
    reader.ReadBank(bank, scratch.get(), RefRegisterHost(), &noteShown, [&](int) { ++read; });
  }
  m_programMode = mode;
  reader.Close();
  return read == wanted;
}

void CKaApp::saveExitRefs() {
  for (int bank = 0; bank < 2; ++bank) {
    const std::string path = UserFile(kCommentFiles[bank]);
    FILE* file = w32_fopen(path.c_str(), "w");
    if (!file) {
      _log(128, "saveExitRefs: can't write %s\n", path.c_str());
      continue;
    }
    for (const CString& comment : m_refComments[bank])
      if (!comment.IsEmpty()) std::fprintf(file, "%s\n", static_cast<const char*>(comment));
    std::fclose(file);
  }
  const std::string group = UserFile(kExitGroup);
  if (!saverefs(group.c_str(), "references from last exit")) {
    const std::string text = "The last references could not be kept: \"" + group + "\" could not be written.";
    AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

void CKaApp::loadExitRefs() {
  for (auto& list : m_refComments)
    for (CString& comment : list) comment.Empty();
  for (int bank = 0; bank < 2; ++bank) {
    const std::string path = UserFileOrDefault(m_config.GetModuleDir(), kCommentFiles[bank]);
    FILE* file = w32_fopen_regular(path.c_str());
    if (!file) continue;
    char line[2048];
    int next = 0;
    while (next < kComments && std::fgets(line, sizeof line, file)) {
      line[std::strcspn(line, "\r\n")] = '\0';
      if (line[0]) m_refComments[bank][next++] = line;
    }
    std::fclose(file);
  }
  const std::string group = UserFileOrDefault(m_config.GetModuleDir(), kExitGroup);
  loadrefs(group.c_str());
  m_bStarted = 1;
  TellUserFolderFault();
}

void CKaApp::TellUserFolderFault() {
  const std::optional<UserFolderFault> fault = TakeUserFolderFault();
  if (!fault) return;
  const std::string text = "The folder for your files, \"" + fault->folder + "\", cannot be created (" + fault->reason +
                           ").\n\nThe references and reference comments of this session, the delay locator's "
                           "recordings and the log will not be kept.";
  AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

HWND CKaApp::RefCommentAnchor() {
  CBarButton* label = m_pMainFrame ? m_pMainFrame->Control(kBottomBar, bar_id::kRefComment) : nullptr;
  return label ? label->GetSafeHwnd() : nullptr;
}

void CKaApp::ApplyRefComment(const CString& comment) {
  const int n = GetActiveRef() - 2;
  if (n >= 0 && n <= 4) {
    // The active reference's label and its shown register take the comment.
    if (CRefInput* input = RefInput(n)) input->SetComment(comment);
    const int bank = ModeBank();
    CRefRegister& reg = m_refRegisters[bank][n * CRefRegister::kSlotsPerGroup + (m_refSlots[bank][n] & 3)];
    W32CopyText(reg.trace.comment, sizeof reg.trace.comment, comment);
  }
  if (m_pMainFrame) {
    m_pMainFrame->AddRefComment(comment);
    m_pMainFrame->SetRefLabel(comment);
  } else {
    AddCommentToList(CurrentRefComments(), 100, comment);
  }
}
