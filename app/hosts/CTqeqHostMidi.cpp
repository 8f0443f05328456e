// The host's MIDI ports: opening and closing them with the ten input buffers,
// system-exclusive input, and the plug-ins' sends.
#include "CTqeqHost.h"

#include <afx/ModuleState.h>
#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/user.h>

namespace {
// OpenMidi fills m_midiHeaders from 0 to kMidiBuffers - 1, so that array needs at least this many
// entries.
constexpr int kMidiBuffers = 10;
constexpr UINT kHeaderSize = sizeof(MIDIHDR);
}  // namespace

// Opens and starts the input, then opens the output, then queues the buffers. A failure on the way
// goes through CloseMidi, so the ports end up either both open or both closed; callers read the
// outcome from m_midiOut. Ports that are already open must be closed first, since their handles
// are overwritten here.
void CTqeqHost::OpenMidi(bool again) {
  UINT inId = 0;
  UINT outId = 0;
  if (!(again ? m_services.GetChosenMidiDeviceIds(&inId, &outId) : m_services.GetMidiDeviceIds(&inId, &outId))) return;
  // Input arrives as messages to the main window, which is why CloseMidi has to clear that
  // window's queue.
  MMRESULT rc = midiInOpen(&m_midiIn, inId, reinterpret_cast<DWORD_PTR>(m_services.MainWindow()), 0,
                           CALLBACK_WINDOW);
  if (rc != MMSYSERR_NOERROR) {
    m_midiIn = nullptr;
    _log(1, "MIDI in open ret %d.\n", static_cast<int>(rc));
    CloseMidi();
    return;
  }
  rc = midiInStart(m_midiIn);
  if (rc != MMSYSERR_NOERROR) {
    _log(1, "MIDI in start ret %d.\n", static_cast<int>(rc));
    CloseMidi();
    return;
  }
  rc = midiOutOpen(&m_midiOut, outId, 0, 0, CALLBACK_NULL);
  if (rc != MMSYSERR_NOERROR) {
    m_midiOut = nullptr;
    _log(1, "MIDI OPEN ERROR %d.\n", static_cast<int>(rc));
    CloseMidi();
    return;
  }
  // Each buffer is a header followed by its data; a buffer holds at least a header and one byte.
  DWORD bufferSize = m_midiBufferSize > kHeaderSize ? m_midiBufferSize : kHeaderSize + 1;
  // One block holds all the buffers back to back: with a bufferSize of 1024, buffer 3 starts at
  // byte 3072. The zero fill matters because a header's flags must be 0 before it is prepared.
  m_midiBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, static_cast<SIZE_T>(bufferSize) * kMidiBuffers);
  m_midiBlockData = m_midiBlock ? static_cast<BYTE*>(GlobalLock(m_midiBlock)) : nullptr;
  _log(128, "AllocLock: p=%x size=%lu\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_midiBlockData)),
       static_cast<unsigned long>(bufferSize) * kMidiBuffers);
  if (!m_midiBlockData) {
    CloseMidi();
    return;
  }
  for (int i = 0; i < kMidiBuffers; ++i) {
    BYTE* buffer = m_midiBlockData + static_cast<size_t>(i) * bufferSize;
    auto* header = reinterpret_cast<MIDIHDR*>(buffer);
    header->lpData = reinterpret_cast<LPSTR>(buffer + kHeaderSize);
    header->dwBufferLength = bufferSize - kHeaderSize;
    // Recorded before the prepare, so that CloseMidi finds this header too when a step below
    // fails.
    m_midiHeaders[i] = header;
    if (midiInPrepareHeader(m_midiIn, header, kHeaderSize) != MMSYSERR_NOERROR) {
      CloseMidi();
      return;
    }
    _log(128, "CTqeqHost::Open, adding buffer %x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(header)));
    if (midiInAddBuffer(m_midiIn, header, kHeaderSize) != MMSYSERR_NOERROR) {
      CloseMidi();
      return;
    }
  }
}

// Undoes whatever OpenMidi reached, judged by the non-null members, and may be called again. The
// block goes last because the input driver uses the headers inside it until they are reset and
// unprepared.
void CTqeqHost::CloseMidi() {
  _log(128, "CTqeqHost::CloseMidi\n");
  if (m_midiIn) {
    _log(128, "CTqeqHost::Closing in\n");
    midiInStop(m_midiIn);
    // The reset hands back the buffers still queued; until then they can be neither unprepared nor
    // the port closed.
    midiInReset(m_midiIn);
    // No returned buffer may be delivered after its block is freed.
    HWND window = m_services.MainWindow();
    MSG message;
    while (window && PeekMessage(&message, window, MM_MIM_LONGDATA, MM_MIM_LONGDATA, PM_REMOVE))
      _log(128, "CTqeqHost::Close, PeekMessage MIM_LONGDATA %x\n", static_cast<unsigned>(message.lParam));
    for (MIDIHDR*& header : m_midiHeaders) {
      if (header) midiInUnprepareHeader(m_midiIn, header, kHeaderSize);
      header = nullptr;
    }
    midiInClose(m_midiIn);
    m_midiIn = nullptr;
  }
  if (m_midiOut) {
    _log(128, "CTqeqHost::Closing out\n");
    // The close fails while a long message is still playing, so it is tried up to 52 times with a
    // short wait between.
    for (int attempt = 0; attempt < 52; ++attempt) {
      if (midiOutClose(m_midiOut) == MMSYSERR_NOERROR) break;
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFFF to 1 it
      // gives 2.
      DWORD start = GetTickCount();
      while (GetTickCount() - start < 2) Sleep(1);
    }
    m_midiOut = nullptr;
  }
  if (m_midiBlock) {
    _log(128, "FreeLock: p=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_midiBlockData)));
    GlobalUnlock(m_midiBlock);
    GlobalFree(m_midiBlock);
    m_midiBlock = nullptr;
    m_midiBlockData = nullptr;
  }
  // ProcessExclusive accepts only headers listed here, so no pointer into the freed block may
  // stay.
  for (MIDIHDR*& header : m_midiHeaders) header = nullptr;
}

// Offers a returned input buffer to the current plug-in and queues it again. The plug-in's result
// is returned only when the buffer is queued again; otherwise the result is 0.
int CTqeqHost::ProcessExclusive(MIDIHDR* header) {
  _log(128, "CTqeqHost::ProcessExclusive buf=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(header)));
  bool inBlock = false;
  // Compared by address alone, before the header is read: a late message may point into a block
  // already freed.
  for (MIDIHDR* own : m_midiHeaders)
    if (own && own == header) inBlock = true;
  if (!inBlock || !m_midiIn) {
    _log(128, "CTqeqHost::ProcessExclusive: buf out of range\n");
    return 0;
  }
  int result = 0;
  // While the application is busy the plug-in is passed over, but the buffer still goes back to
  // the driver.
  if (m_pCurrentType && m_pCurrentType->device && !m_services.GetBusy()) {
    // A plug-in may send from within this call; the flag keeps ReopenGoneMidi from freeing the
    // block that holds the header in use.
    m_inMidiInput = true;
    result = m_pCurrentType->device->ProcessExclusive(header);
    m_inMidiInput = false;
  }
  // The header is prepared afresh with its old lpData and dwBufferLength. A buffer not added again
  // is lost to input until the port is reopened.
  midiInUnprepareHeader(m_midiIn, header, kHeaderSize);
  header->dwUser = 0;
  header->dwFlags = MHDR_DONE;
  header->lpNext = nullptr;
  header->reserved = 0;
  header->dwBytesRecorded = 0;
  MMRESULT rc = midiInPrepareHeader(m_midiIn, header, kHeaderSize);
  if (rc != MMSYSERR_NOERROR) {
    _log(128, "CTqeqHost::ProcessExclusive: prepare hdr failed (%x)\n", static_cast<unsigned>(rc));
    return 0;
  }
  _log(128, "CTqeqHost::ProcessExclusive, adding buffer %x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(header)));
  rc = midiInAddBuffer(m_midiIn, header, kHeaderSize);
  if (rc != MMSYSERR_NOERROR) {
    _log(128, "CTqeqHost::ProcessExclusive: add buffer failed (%x)\n", static_cast<unsigned>(rc));
    return 0;
  }
  return result;
}

// Reopens only the devices chosen by name. After a failure m_midiGone stays set, so the next send
// tries again.
bool CTqeqHost::ReopenGoneMidi() {
  if (m_inMidiInput) return false;
  _log(1, "CTqeqHost: the MIDI port is gone; opening it again\n");
  CloseMidi();
  OpenMidi(true);
  m_midiGone = m_midiOut == nullptr;
  return !m_midiGone;
}

STDMETHODIMP CTqeqHost::SendShortMessage(EqHostCookie cookie, DWORD channel, DWORD status, DWORD data1,
                                         DWORD data2) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // The host's own program change passes the current type (none when no device is current).
  if (cookie != reinterpret_cast<EqHostCookie>(m_pCurrentType)) return 1;
  // A reopen is tried only for a port marked as gone; one that was never opened just fails.
  if (!m_midiOut && !(m_midiGone && ReopenGoneMidi())) return 1;
  // Status goes in the low byte, then the two data bytes: status 0xC0, channel 2 and data1 5 give
  // 0x05C2.
  DWORD message = ((status | channel) & 0xFF) | ((data1 & 0xFF) << 8) | ((data2 & 0xFF) << 16);
  MMRESULT rc = midiOutShortMsg(m_midiOut, message);
  // The retry runs once and reads m_midiOut again, because the reopen replaced the handle.
  if (rc == MMSYSERR_NODRIVER && ReopenGoneMidi()) rc = midiOutShortMsg(m_midiOut, message);
  _log(128, "CEq::SendShortMessage dw %x (%x %x %x %x) ret %d\n", static_cast<unsigned>(message),
       static_cast<unsigned>(channel), static_cast<unsigned>(status), static_cast<unsigned>(data1),
       static_cast<unsigned>(data2), static_cast<int>(rc));
  return rc == MMSYSERR_NOERROR ? 0 : 1;
}

// A long message may still be playing when the call returns, so the header stays prepared and is
// unprepared only at its next send. The caller must keep header and data alive until then.
MMRESULT CTqeqHost::SendPrepared(MIDIHDR* header) {
  MMRESULT rc = midiOutUnprepareHeader(m_midiOut, header, kHeaderSize);
  if (rc != MMSYSERR_NOERROR) {
    _log(128, "CTqeqHost::SendLongMessage unprepare failed %x\n", static_cast<unsigned>(rc));
    return rc;
  }
  rc = midiOutPrepareHeader(m_midiOut, header, kHeaderSize);
  if (rc != MMSYSERR_NOERROR) {
    _log(128, "CTqeqHost::SendLongMessage prepare failed %x\n", static_cast<unsigned>(rc));
    return rc;
  }
  _log(128, "CTqeqHost::SendLongMessage before\n");
  rc = midiOutLongMsg(m_midiOut, header, kHeaderSize);
  _log(128, "CTqeqHost::SendLongMessage rc=%d\n", static_cast<int>(rc));
  _hexLog(128, header->lpData, static_cast<int>(header->dwBufferLength));
  return rc;
}

STDMETHODIMP CTqeqHost::SendLongMessage(EqHostCookie cookie, MIDIHDR* header) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  if (!IsCurrentCookie(cookie) || !header) return 1;
  if (!m_midiOut && !(m_midiGone && ReopenGoneMidi())) return 1;
  // The driver sets MHDR_DONE when it has finished with a buffer. A new header needs the flag as
  // well, or it counts as busy and nothing is sent, with result 0.
  if (!(header->dwFlags & MHDR_DONE)) {
    _log(128, "CTqeqHost::SendLongMessage, buffer busy\n");
    return 0;
  }
  MMRESULT rc = SendPrepared(header);
  if (rc == MMSYSERR_NODRIVER && ReopenGoneMidi()) rc = SendPrepared(header);
  return rc == MMSYSERR_NOERROR ? 0 : 1;
}
