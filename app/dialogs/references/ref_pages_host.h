// What the reference pages, the reference file dialogs and the trace
// difference ask of the program: its registers and reference inputs, the
// weighting curves, group files, the folder of the last reference file, its
// message boxes and the view's status texts. The view implements it.
#pragma once

#include <win32/types.h>

class CRefInput;
class CRefRegister;
class CRefRegisterHost;
class WeightingCurve;

// Message boxes as the program shows them (its caption, its modal state).
class RefMessageHost {
public:
  virtual ~RefMessageHost() = default;
  virtual int Message(const char* text, UINT type) = 0;
  // A message of the program's string table, "%1" replaced by insert, with OK.
  virtual int MessageId(UINT id, const char* insert) = 0;
};

class RefPagesHost : public RefMessageHost {
public:
  // The twenty registers (five groups of four slots) of a bank: 0 spectrum, 1 transfer.
  virtual CRefRegister* RefBank(int bank) = 0;
  virtual bool IsTransferMode() = 0;
  // The active group (-1 none) and the shown slot of a group in the current mode.
  virtual int ActiveRefGroup() = 0;
  virtual void SetActiveRefGroup(int group) = 0;
  virtual int ShownRefSlot(int group) = 0;
  // The reference input of a group in the current mode (null when none).
  virtual CRefInput* RefInput(int group) = 0;
  // The colour of a register's light (greyed when empty).
  virtual COLORREF RefRegisterColor(int group, int slot) = 0;
  virtual CRefRegisterHost& RegisterHost() = 0;
  // The loaded weighting curves, in list order (null when none).
  virtual WeightingCurve* WeightingCurves() = 0;
  // Group files (".rgp"): readable whole; loaded into both banks; saved with a comment.
  virtual bool IsReadableRefGroup(const char* path) = 0;
  virtual void LoadRefGroup(const char* path) = 0;
  // false when the file could not be written whole (already logged).
  virtual bool SaveRefGroup(const char* path, const char* comment) = 0;
  // The setting "lastrefdir" (empty when not set); stored as the folder of a chosen path.
  virtual const char* LastRefDir() = 0;
  virtual void RememberRefFolderOf(const char* path) = 0;
  // The view: the bottom bar's comment (and weighting text when not null);
  // every register of both modes erased and every group hidden.
  virtual void SetRefStatus(const char* comment, const char* weighting) = 0;
  virtual void EraseAllRefs() = 0;
};
