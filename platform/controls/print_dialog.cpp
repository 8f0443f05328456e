// The print and print-setup dialogs for the one printer of this platform, the PDF printer of the drawing
// library: orientation (setup) and copies (print), returned as DEVMODE and DEVNAMES, and a DC on request.
#include "common_dialog_error.h"
#include "dialog_internal.h"
#include "template_writer.h"

#include <win32/kernel.h>

#include <cstring>

namespace w32c {
namespace {

// What the dialog starts from and what it leaves behind. It lives on the stack of PrintDlgA, which
// is sound because the modal dialog ends before that function returns.
struct PrintState {
  PRINTDLGA *pd;
  short orientation = DMORIENT_PORTRAIT;
  short copies = 1;
};

HGLOBAL MakeDevMode(short orientation, short copies) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  auto *dm = static_cast<DEVMODEA *>(GlobalLock(g));
  if (!dm) return nullptr;
  // The block starts zeroed and the copy stops one byte short of the field, so the name stays
  // terminated even when it fills the field.
  std::strncpy(reinterpret_cast<char *>(dm->dmDeviceName), W32_PDF_PRINTER_NAME, sizeof dm->dmDeviceName - 1);
  dm->dmSpecVersion = 0x0401;
  dm->dmSize = sizeof(DEVMODEA);
  // Names the three members that hold a value; Deliver and PrintDlgA go by these bits too.
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  dm->dmOrientation = orientation;
  dm->dmPaperSize = DMPAPER_A4;
  dm->dmCopies = copies;
  GlobalUnlock(g);
  return g;
}

HGLOBAL MakeDevNames() {
  const char driver[] = W32_PDF_PRINTER_DRIVER, device[] = W32_PDF_PRINTER_NAME, port[] = W32_PDF_PRINTER_PORT;
  // One block holds the header and the three strings after it. Each sizeof counts the string's
  // terminator, so no extra bytes are needed.
  size_t size = sizeof(DEVNAMES) + sizeof driver + sizeof device + sizeof port;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto *dn = static_cast<DEVNAMES *>(GlobalLock(g));
  if (!dn) return nullptr;
  char *base = reinterpret_cast<char *>(dn);
  // Offsets count from the start of the block. The header is four WORDs, so the driver name starts
  // at 8, and each later string starts where the one before it ended, terminator included.
  dn->wDriverOffset = sizeof(DEVNAMES);
  dn->wDeviceOffset = static_cast<WORD>(dn->wDriverOffset + sizeof driver);
  dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + sizeof device);
  dn->wDefault = DN_DEFAULTPRN;
  std::memcpy(base + dn->wDriverOffset, driver, sizeof driver);
  std::memcpy(base + dn->wDeviceOffset, device, sizeof device);
  std::memcpy(base + dn->wOutputOffset, port, sizeof port);
  GlobalUnlock(g);
  return g;
}

// Writes the choice into the structure: DEVMODE (updated in place when the caller gave one), DEVNAMES, DC.
void Deliver(PRINTDLGA *pd, short orientation, short copies) {
  // A caller's own DEVMODE keeps its other members, such as the paper size; only orientation and
  // copies are overwritten and flagged as set.
  if (pd->hDevMode) {
    if (auto *dm = static_cast<DEVMODEA *>(GlobalLock(pd->hDevMode))) {
      dm->dmOrientation = orientation;
      dm->dmCopies = copies;
      dm->dmFields |= DM_ORIENTATION | DM_COPIES;
      GlobalUnlock(pd->hDevMode);
    }
  } else {
    pd->hDevMode = MakeDevMode(orientation, copies);
  }
  if (!pd->hDevNames) pd->hDevNames = MakeDevNames();
  // With this flag the caller reads the copies from the DEVMODE alone, so nCopies is left as it
  // came.
  if (!(pd->Flags & PD_USEDEVMODECOPIESANDCOLLATE)) pd->nCopies = static_cast<WORD>(copies);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // Runs after the DEVMODE has been written or created above, so the context is made with the
    // chosen orientation and copies.
    auto *dm = static_cast<DEVMODEA *>(GlobalLock(pd->hDevMode));
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(W32_PDF_PRINTER_DRIVER, W32_PDF_PRINTER_NAME, nullptr, dm)
                                        : CreateIC(W32_PDF_PRINTER_DRIVER, W32_PDF_PRINTER_NAME, nullptr, dm);
    GlobalUnlock(pd->hDevMode);
  }
}

// Serves both the print and the setup template. It tells them apart by which controls exist, so a
// new control must be looked up before its value is used.
INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto *st = reinterpret_cast<PrintState *>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      st = reinterpret_cast<PrintState *>(lParam);
      // Kept in the dialog so that later messages, whose lParam means something else, can find the
      // state again.
      SetWindowLongPtrA(dlg, DWLP_USER, lParam);
      CheckRadioButton(dlg, rad1, rad2, st->orientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
      SetDlgItemInt(dlg, edt3, static_cast<UINT>(st->copies), FALSE);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // Only the setup dialog chooses the orientation; the print dialog keeps the one it was given.
        if (GetDlgItem(dlg, rad2)) st->orientation = IsDlgButtonChecked(dlg, rad2) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // The setup template has no copies field, so there the copies stay as they were given.
        if (GetDlgItem(dlg, edt3)) {
          BOOL ok = FALSE;
          UINT n = GetDlgItemInt(dlg, edt3, &ok, FALSE);
          if (!ok || n < 1 || n > 9999) {
            MessageBoxA(dlg, "The number of copies must be between 1 and 9999.", "Print", MB_OK | MB_ICONEXCLAMATION);
            // Leaves without EndDialog, so the dialog stays open for another try. The upper limit
            // of 9999 also keeps the number within the short it is stored in.
            return TRUE;
          }
          st->copies = static_cast<short>(n);
        }
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        // Whatever the controls show is dropped: PrintDlgA delivers only on IDOK.
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace
}  // namespace w32c

using namespace w32c;

// Reads the caller's starting values, runs the dialog built in memory, and writes the result back
// only when OK was pressed.
BOOL PrintDlgA(LPPRINTDLGA pd) {
  // Cleared first so that a caller can tell a cancel (FALSE with error 0) from a failure (FALSE
  // with a code).
  SetCommonDialogError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  PrintState st{pd};
  // A DEVMODE takes precedence over nCopies, and each of its members counts only when its field
  // bit is set.
  if (pd->hDevMode) {
    if (auto *dm = static_cast<DEVMODEA *>(GlobalLock(pd->hDevMode))) {
      if (dm->dmFields & DM_ORIENTATION) st.orientation = dm->dmOrientation;
      if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0) st.copies = dm->dmCopies;
      GlobalUnlock(pd->hDevMode);
    }
  } else if (pd->nCopies > 0) {
    st.copies = static_cast<short>(pd->nCopies);
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    // The defaults without a dialog; the handles must come in empty, as documented.
    if (pd->hDevMode || pd->hDevNames) {
      SetCommonDialogError(CDERR_INITIALIZATION);
      return FALSE;
    }
    // Both handles are null here, so Deliver creates both blocks. The copies given in nCopies play
    // no part.
    Deliver(pd, DMORIENT_PORTRAIT, 1);
    return TRUE;
  }
  bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
  TemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, setup ? "Print Setup" : "Print", 0,
                   0, 220, setup ? 100 : 84);
  t.add("Button", "Printer", 0xFFFF, BS_GROUPBOX, 7, 4, 206, 28);
  t.add("Static", "Name:", 0xFFFF, SS_LEFT, 14, 16, 30, 9);
  t.add("Static", W32_PDF_PRINTER_NAME, 0x0440, SS_LEFT | SS_NOPREFIX, 48, 16, 150, 9);
  // The running top of the next row, in dialog units. Setup ends with its buttons at 38 + 44 = 82,
  // down to 96 of 100; print has them at 38 + 26 = 64, down to 78 of 84. A new row needs both the
  // step and the height raised.
  short y = 38;
  if (setup) {
    t.add("Button", "Orientation", 0xFFFF, BS_GROUPBOX, 7, y, 100, 40);
    t.add("Button", "P&ortrait", rad1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, static_cast<short>(y + 11), 80, 10);
    t.add("Button", "L&andscape", rad2, BS_AUTORADIOBUTTON, 14, static_cast<short>(y + 24), 80, 10);
    t.add("Static", "Paper: A4", 0xFFFF, SS_LEFT, 114, static_cast<short>(y + 11), 90, 9);
    y = static_cast<short>(y + 44);
  } else {
    t.add("Static", "Number of &copies:", 0xFFFF, SS_LEFT, 14, static_cast<short>(y + 2), 70, 9);
    t.add("Edit", "", edt3, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, 88, y, 30, 12);
    y = static_cast<short>(y + 26);
  }
  t.add("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 106, y, 50, 14);
  t.add("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 162, y, 50, 14);
  INT_PTR r = DialogBoxIndirectParamA(nullptr, t.get(), pd->hwndOwner, PrintProc, reinterpret_cast<LPARAM>(&st));
  // -1 means the dialog could not be created, which is an error, unlike a cancel.
  if (r == -1) {
    SetCommonDialogError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  if (r != IDOK) return FALSE;
  Deliver(pd, st.orientation, st.copies);
  return TRUE;
}
