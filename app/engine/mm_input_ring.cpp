// The live input's buffer ring: buffers going to the driver and coming back,
// the held window, starting, stopping and freeing.
#include <win32/crt.h>

#include <tqlog.h>
#include <win32/user.h>

#include "engine_log.h"
#include "mm_input.h"

// Queues one buffer for recording and returns 1, or 0 after a failure, which also stops the
// recording and the analyzer. The caller must be finished with the samples, and it moves
// oldestHeld and numBufsDone itself.
int CMMInput::postWavBuf(WiBuf* b) {
  KA_LOG(kLogTrace, "CMMInput::postWavBuf: buf %lx hdr %lx\n", (unsigned long)(uintptr_t)b,
         (unsigned long)(uintptr_t)&b->header);
  // processWiBufs and the wait in cleanupWav read this flag to learn that the driver has returned
  // a buffer; left set, it would make a queued buffer look finished.
  b->header.dwFlags &= ~DWORD(WHDR_DONE);
  b->fill = ++fills;  // what the frame converted from it is out of date from here
  KA_LOG(kLogTrace, "CMMInput::postWavBuf: unprepare\n");
  waveInUnprepareHeader(hWave, &b->header, sizeof(WAVEHDR));
  KA_LOG(kLogTrace, "CMMInput::postWavBuf: prepare\n");
  MMRESULT rc = waveInPrepareHeader(hWave, &b->header, sizeof(WAVEHDR));
  const char* failure = nullptr;
  if (rc != MMSYSERR_NOERROR) {
    KA_LOG(kLogTrace, "CMMInput::postWavBuf: prepareHeader ret %d\n", int(rc));
    failure = "PrepareHeader failed, recording stopped";
  } else {
    KA_LOG(kLogTrace, "CMMInput::postWavBuf: add\n");
    rc = waveInAddBuffer(hWave, &b->header, sizeof(WAVEHDR));
    if (rc != MMSYSERR_NOERROR) {
      KA_LOG(kLogTrace, "CMMInput::postWavBuf: addBuffer ret %d\n", int(rc));
      failure = "addBuffer failed, recording stopped";
    }
  }
  if (failure) {
    m_host->ShowMessage(failure);
    StopRecording();
    m_live->StopAnalyzer();
    return 0;
  }
  // Set only once the driver has accepted the buffer: processWiBufs stops at a buffer that is not
  // submitted, and cleanupWav does not wait for one.
  b->submitted = 1;
  return 1;
}

// The header serves only to stamp the arrival time. processWiBufs then takes buffers in ring
// order, so one message may collect several finished buffers and a later one find nothing left to
// do.
int CMMInput::OnWimData(HWAVEIN, WAVEHDR* header) {
  // The ring is circular, so the walk ends when the next buffer is the first one again.
  for (WiBuf* p = ring; p; p = p->next == ring ? nullptr : p->next) {
    if (&p->header == header) {
      LARGE_INTEGER now;
      QueryPerformanceCounter(&now);
      p->arrival = now.QuadPart;
      break;
    }
  }
  processWiBufs();
  return 1;
}

// Takes finished buffers from head onwards, at most one round of the ring, and stops at the first
// that is still out, which keeps the held window in recording order. The result tells whether a
// full window is held; whether a new frame is due is kept separately in ready.
bool CMMInput::processWiBufs() {
  if (!ring) return false;
  for (int i = 0; i < numBufs; ++i) {
    WiBuf* b = head;
    if (!b->submitted) {
      KA_LOG(kLogTrace, "CMMInput::processWiBufs %lx not submitted? \n", (unsigned long)(uintptr_t)b);
      break;
    }
    if (!(b->header.dwFlags & WHDR_DONE)) {
      if (i == 0)
        KA_LOG(kLogTrace, "CMMInput::processWiBufs next(%lx) not done? \n", (unsigned long)(uintptr_t)b);
      break;
    }
    b->submitted = 0;
    KA_LOG(kLogTrace, "CMMInput::processWiBufs %lx done, len %d, recorded %d\n", (unsigned long)(uintptr_t)b,
           int(b->header.dwBufferLength), int(b->header.dwBytesRecorded));
    if (b->header.dwBytesRecorded == b->header.dwBufferLength && bRecording) {
      ++numBufsDone;
      ++bufNumber;
      KA_LOG(kLogTrace, "CMMInput::processWiBufs %lx done, numBufsDone %u, bufNumber %u\n",
             (unsigned long)(uintptr_t)b, unsigned(numBufsDone), unsigned(bufNumber));
    } else {
      // A partial buffer (stop or reset) or capture off: every held buffer and
      // this one go back at once.
      for (; numBufsDone > 0; --numBufsDone) {
        postWavBuf(oldestHeld);
        oldestHeld = oldestHeld->next;
      }
      postWavBuf(b);
      // The emptied window starts over at the buffer after this one, where head moves too.
      oldestHeld = b->next;
      bufNumber = 0;
      ClearNewData();
    }
    head = b->next;
    // Keeps the window at the newest maxHeld buffers: with maxHeld 4, a fifth finished buffer
    // sends the oldest back and the count returns to 4.
    if (numBufsDone > maxHeld) {
      postWavBuf(oldestHeld);
      oldestHeld = oldestHeld->next;
      --numBufsDone;
    }
  }
  // bufNumber counts the buffers since the last frame. With analyseAfter 2, the first new buffer
  // leaves ready alone and the second sets it; newData still waits for a full window.
  if (bufNumber >= analyseAfter) ready = 1;
  return numBufsDone >= maxHeld;
}

// Returns 0 on success or when already recording, otherwise the wave-in error code. It queues no
// buffers itself; it only restarts the counts and the device.
int CMMInput::StartRecording() {
  KA_LOG(kLogTrace, "CMMInput::StartRecording, bRecording=%d\n", bRecording);
  if (bRecording) return 0;
  numBufsDone = bufNumber = ready = 0;
  const MMRESULT rc = waveInStart(hWave);
  KA_LOG(kLogTrace, "CMMInput::StartRecording, waveInStart rc %u\n", unsigned(rc));
  if (rc == MMSYSERR_NOERROR) bRecording = 1;
  return int(rc);
}

// While the generator runs the device is not stopped. Clearing bRecording is then what ends the
// capture, as processWiBufs sends finished buffers straight back instead of holding them.
void CMMInput::StopRecording() {
  KA_LOG(kLogTrace, "CMMInput::StopRecording, bRecording=%d\n", bRecording);
  if (!bRecording) return;
  if (!m_live->IsGeneratorRunning()) {
    KA_LOG(kLogTrace, "CMMInput::StopRecording before waveInStop\n");
    waveInStop(hWave);
    KA_LOG(kLogTrace, "CMMInput::StopRecording after waveInStop\n");
  }
  bRecording = 0;
}

// Shuts the input down in a fixed order: stop, get the buffers back from the driver, drop their
// pending messages, and only then free the ring, because both driver and messages point into that
// memory.
void CMMInput::cleanupWav() {
  const HWND wnd = m_live->MainWindow();
  KA_LOG(kLogTrace, "CMMInput::cleanupWav, hWave=0x%lx wnd=0x%lx\n", (unsigned long)(uintptr_t)hWave,
         (unsigned long)(uintptr_t)wnd);
  StopRecording();
  if (hWave) {
    if (!m_live->IsGeneratorRunning()) {
      KA_LOG(kLogTrace, "CMMInput::cleanupWav: calling waveInReset \n");
      waveInReset(hWave);
      KA_LOG(kLogTrace, "CMMInput::cleanupWav: after waveInReset \n");
    }
    auto allDone = [this] {
      for (WiBuf* p = ring; p; p = p->next == ring ? nullptr : p->next)
        if (p->submitted && !(p->header.dwFlags & WHDR_DONE)) return false;
      return true;
    };
    // The clock counts whole seconds, so the limit of 2 means between one and two seconds: a wait
    // begun at 10.9 ends when the clock reads 12, after 1.1 seconds.
    const time_t start = w32_time(nullptr);
    // Waits on the one clock (the manual clock of the tests moves with Sleep).
    while (!allDone() && w32_time(nullptr) - start < 2) ::Sleep(1);
    // This reset is made even while the generator runs, since the driver must not write into
    // buffers that are about to be freed.
    if (!allDone()) {
      KA_LOG(kLogTrace, "CMMInput::cleanupWav: calling waveInReset bDone\n");
      waveInReset(hWave);
      KA_LOG(kLogTrace, "CMMInput::cleanupWav: after waveInReset bDone\n");
    }
    if (wnd) {
      MSG m;
      KA_LOG(kLogTrace, "CMMInput::cleanupWav, before PeekMessage\n");
      while (PeekMessageA(&m, wnd, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE))
        KA_LOG(kLogError, "CMMInput::cleanupWav, peek message loop %lx\n", (unsigned long)m.lParam);
      KA_LOG(kLogTrace, "CMMInput::cleanupWav, after PeekMessage\n");
    }
    if (m_host->Settings().waveInClose) closeWav();
  }
  for (WiBuf* p = ring; p; p = p->next == ring ? nullptr : p->next) {
    if (!hWave || !(p->header.dwFlags & WHDR_PREPARED)) continue;
    KA_LOG(kLogTrace, "CMMInput::cleanupWav, before waveInUnprepareHeader lpb = 0x%08lX, hWave = 0x%08lX\n",
           (unsigned long)(uintptr_t)p, (unsigned long)(uintptr_t)hWave);
    _hexLog(kLogTrace, &p->header, 32);
    if (waveInUnprepareHeader(hWave, &p->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
      KA_LOG(kLogError, "CMMInput::cleanupWav, unprepareHeader failed lpb=%lx\n", (unsigned long)(uintptr_t)p);
    KA_LOG(kLogTrace, "CMMInput::cleanupWav, after waveInUnprepareHeader lpb=%lx\n", (unsigned long)(uintptr_t)p);
  }
  KA_LOG(kLogTrace, "CMMInput::cleanupWav, before global frees\n");
  FreeBuffers();
  // With ready at 0, newData returns before it touches the freed buffers.
  numBufsDone = bufNumber = ready = 0;
  ClearNewData();
}

void CMMInput::closeWav() {
  KA_LOG(kLogTrace, "CMMInput::closeWav hWave=%lx\n", (unsigned long)(uintptr_t)hWave);
  if (!hWave) return;
  // waveInClose refuses a device that still has buffers queued, so the reset returns them first.
  waveInReset(hWave);
  waveInClose(hWave);
  // The shared handle is cleared only if it is this one, so that nobody goes on using a closed
  // device.
  if (m_live->SharedWaveIn() == hWave) m_live->SharedWaveIn() = nullptr;
  hWave = nullptr;
}
