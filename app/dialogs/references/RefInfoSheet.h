// The "Reference Trace Information" sheet: the general page (every group at
// once) and a details page per group A..E, working on the registers and the
// reference inputs of the current mode.
#pragma once

class CKaApp;
class CWnd;

// What the pages ask of the view.
class RefInfoServices {
public:
  virtual ~RefInfoServices() = default;
  // The bottom bar's comment (and weighting text when not null).
  virtual void SetRefStatus(const char* comment, const char* weighting) = 0;
  // Every register of both modes erased, every group hidden.
  virtual void EraseAllRefs() = 0;
};

struct RefInfoOutcome {
  bool changed = false;  // a file was loaded into a register of a details page
  int editGroup = -1;    // the reference trace editor was asked for this group's register
  int editSlot = 0;
};

// Runs the sheet modally.
RefInfoOutcome RunRefInfoSheet(CKaApp& app, RefInfoServices& services, CWnd* parent);
