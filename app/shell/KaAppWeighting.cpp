// The user weighting curves found at start in the folder "Weighting", and the
// curves applied in spectrum and transfer mode.
#include "KaApp.h"

#include <plugin_folder.h>
#include <win32/crt.h>

#include <cstdio>
#include <string>

// Builds a list of weighting curves sorted by name from the "*.ref" files that load, then picks
// the spectrum and transfer curves by the names saved in the configuration. The list owns the
// curves and the two choices only point into it, so freeing the list clears them as well. Loading
// frees the old list first, so it can be repeated.
void CKaApp::LoadWeightingCurves() {
  std::string folder = m_config.GetModuleDir();
  folder += "Weighting\\";
  LoadWeightingCurvesFrom(folder.c_str());
}

void CKaApp::LoadWeightingCurvesFrom(const char* folderPath) {
  FreeWeightingCurves();
  const std::string folder = folderPath;
  for (const FolderEntry& entry : ListFolder(folder, "*.ref")) {
    if (entry.isFolder) continue;
    auto* curve = new WeightingCurve;
    if (!curve->Load((folder + entry.name).c_str(), m_pOctaves)) {
      delete curve;
      continue;
    }
    std::string name;
    curve->GetName(name);
    // The reserved names are refused in any case, while a duplicate must match exactly: "none" is
    // discarded, but "Flat" and "flat" can both be listed.
    bool discard = _stricmp(name.c_str(), "None") == 0 || _stricmp(name.c_str(), "Mixed") == 0 ||
                   _stricmp(name.c_str(), "<No Change>") == 0;
    for (WeightingCurve* other = m_pWeightingList; other && !discard; other = other->next) {
      std::string otherName;
      other->GetName(otherName);
      discard = otherName == name;
    }
    if (discard) {
      AppMessageBoxFmt("Discarding weighting curve:  %s", name.c_str(), "");
      delete curve;
      continue;
    }
    // This holds the address of the link to change, so inserting at the head needs no special
    // case. With A and C listed, B stops at A's link, which then leads to B and on to C.
    WeightingCurve** place = &m_pWeightingList;
    for (; *place; place = &(*place)->next) {
      std::string otherName;
      (*place)->GetName(otherName);
      if (_mbscmp(reinterpret_cast<const unsigned char*>(otherName.c_str()),
                  reinterpret_cast<const unsigned char*>(name.c_str())) > 0)
        break;
    }
    curve->next = *place;
    *place = curve;
  }
  char rta[256];
  char transfer[256];
  m_config.GetCfgStr("weighting", "RTACurve", "", rta, sizeof rta);
  m_config.GetCfgStr("weighting", "TransferCurve", "", transfer, sizeof transfer);
  m_pRtaWeighting = m_pTransferWeighting = nullptr;
  for (WeightingCurve* curve = m_pWeightingList; curve; curve = curve->next) {
    std::string name;
    curve->GetName(name);
    // An empty saved name, or one whose curve is no longer listed, leaves the choice null.
    if (!m_pRtaWeighting && *rta && name == rta) m_pRtaWeighting = curve;
    if (!m_pTransferWeighting && *transfer && name == transfer) m_pTransferWeighting = curve;
  }
}

void CKaApp::FreeWeightingCurves() {
  m_pRtaWeighting = m_pTransferWeighting = nullptr;
  while (m_pWeightingList) {
    // The link is read before the delete, since it lies inside the curve.
    WeightingCurve* next = m_pWeightingList->next;
    delete m_pWeightingList;
    m_pWeightingList = next;
  }
}

CString CKaApp::AppliedWeightingName(int transfer) const {
  const WeightingCurve* curve = transfer ? m_pTransferWeighting : m_pRtaWeighting;
  if (!curve) return CString();
  std::string name;
  curve->GetName(name);
  return CString(name.c_str());
}
