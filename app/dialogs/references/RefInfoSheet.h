// The "Reference Trace Information" sheet: the general page (every group at
// once) and a details page per group A..E, working on the registers and the
// reference inputs of the current mode.
#pragma once

class CWnd;
class RefPagesHost;

struct RefInfoOutcome {
  bool changed = false;  // a file was loaded into a register of a details page
  int editGroup = -1;    // the reference trace editor was asked for this group's register
  int editSlot = 0;
};

// Runs the sheet modally.
RefInfoOutcome RunRefInfoSheet(RefPagesHost& host, CWnd* parent);
