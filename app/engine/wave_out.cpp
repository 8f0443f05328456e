// CWaveOut: the buffer list, the output device, playing, the buffers that
// come back, stopping and closing.
#include "wave_out.h"

#include <cstring>
#include <new>

#include "engine_log.h"

CWaveOut::CWaveOut() = default;

CWaveOut::~CWaveOut() {
  stop();
  close();
  // The device is closed by now, so freeBuffer skips the unprepare and just releases the memory.
  while (WaveOutBuffer* b = m_retired) {
    m_retired = b->next;
    KA_LOG(kLogTrace, "CWaveOut::destructor, freeing old buffer %lx\n", (unsigned long)(uintptr_t)b->data);
    freeBuffer(b);
  }
}

int CWaveOut::bufferCount() const {
  int n = 0;
  for (const WaveOutBuffer* b = m_head; b; b = b->next) ++n;
  return n;
}

int CWaveOut::getFormat(AudioFormat* out) const {
  if (!m_window || !out) return 0;
  *out = m_format;
  return 1;
}

// Header and samples share one global block, with the samples right behind the WAVEHDR. The block
// stays locked until freeBuffer, so both pointers hold for the buffer's life. The caller owns the
// result, which is null on failure.
WaveOutBuffer* CWaveOut::allocBuffer(DWORD bytes) {
  auto* b = new (std::nothrow) WaveOutBuffer;
  if (!b) return nullptr;
  const SIZE_T size = SIZE_T(bytes) + sizeof(WAVEHDR);
  b->block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, size);
  void* p = b->block ? GlobalLock(b->block) : nullptr;
  if (!p) {
    if (b->block) GlobalFree(b->block);
    delete b;
    return nullptr;
  }
  KA_LOG(kLogTrace, "AllocLock: p=%x size=%lu\n", unsigned(uintptr_t(p)), (unsigned long)size);
  b->header = static_cast<WAVEHDR*>(p);
  b->data = static_cast<uint8_t*>(p) + sizeof(WAVEHDR);
  return b;
}

// The list order is the playing order, as play walks it from the head.
void CWaveOut::append(WaveOutBuffer* buffer) {
  buffer->next = nullptr;
  if (m_tail)
    m_tail->next = buffer;
  else
    m_head = buffer;
  m_tail = buffer;
}

void CWaveOut::freeBuffer(WaveOutBuffer* buffer) {
  // Has to happen while the header's memory is still locked and the device is open.
  if (m_device) waveOutUnprepareHeader(m_device, buffer->header, sizeof(WAVEHDR));
  KA_LOG(kLogTrace, "FreeLock: p=%x\n", unsigned(uintptr_t(buffer->header)));
  GlobalUnlock(buffer->block);
  GlobalFree(buffer->block);
  KA_LOG(kLogTrace, "myfree: p=%x\n", unsigned(uintptr_t(buffer)));
  delete buffer;
}

void CWaveOut::freeBuffers() {
  KA_LOG(kLogTrace, "CWaveOut::freeBuffers \n");
  WaveOutBuffer* b = m_head;
  // The list is detached first, so the object no longer refers to buffers that are being freed or
  // retired.
  m_head = m_tail = nullptr;
  while (b) {
    // Read before the node is touched, because retiring overwrites next and freeing deletes the
    // node.
    WaveOutBuffer* next = b->next;
    if (b->submitted) {
      // The driver still holds it: freed when it comes back or at destruction.
      KA_LOG(kLogTrace, "CWaveOut::freeBuffer, saving %lx, submitted\n", (unsigned long)(uintptr_t)b->data);
      b->next = m_retired;
      m_retired = b;
    } else {
      KA_LOG(kLogTrace, "CWaveOut::freeBuffers: Buf = %lx\n", (unsigned long)(uintptr_t)b->data);
      freeBuffer(b);
    }
    b = next;
  }
  m_current = nullptr;
}

// Compares addresses and does not read the header, so it also copes with a pointer to a buffer
// that is gone.
WaveOutBuffer* CWaveOut::find(WaveOutBuffer* list, const WAVEHDR* header) const {
  for (WaveOutBuffer* b = list; b; b = b->next)
    if (b->header == header) return b;
  return nullptr;
}

// Returns 1 on success and 0 on failure. Without a window the device opens with no callback, and
// then no finished buffer is announced.
int CWaveOut::openDevice(UINT deviceId, int plainFormat) {
  if (m_device) closeDevice();
  auto tryOpen = [&](const AudioFormat& format) {
    HWAVEOUT h = nullptr;
    const MMRESULT rc = waveOutOpen(&h, deviceId, reinterpret_cast<LPCWAVEFORMATEX>(format.bytes),
                                    DWORD_PTR(m_window), 0, m_window ? CALLBACK_WINDOW : CALLBACK_NULL);
    if (rc == MMSYSERR_NOERROR) m_device = h;
    return rc;
  };
  MMRESULT rc = MMSYSERR_ERROR;
  if (!plainFormat && tryOpen(m_format) == MMSYSERR_NOERROR) return 1;
  // Only this copy is reduced; m_format keeps the full format for the frame counts.
  AudioFormat plain = m_format;
  toPlainPcmFormat(&plain);
  rc = tryOpen(plain);
  if (rc == MMSYSERR_NOERROR) return 1;
  KA_LOG(kLogError, "CWaveOut::openDevice, waveOutOpen ret %d\n", int(rc));
  m_device = nullptr;
  return 0;
}

int CWaveOut::play(int loops) {
  if (!m_device) return 0;
  // A count of 0 plays until stopped; any other value is the number of passes.
  m_loopsLeft = loops;
  m_loopForever = loops == 0;
  for (WaveOutBuffer* b = m_head; b; b = b->next) {
    b->header->lpData = reinterpret_cast<LPSTR>(b->data);
    b->header->dwUser = DWORD_PTR(b);
  }
  KA_LOG(256, "CWaveOut::play BlocksOnQueue=%d lpb=0x%p\n", m_buffersOnQueue, static_cast<void*>(m_head));
  int written = 0;
  // An m_buffersOnQueue of 0 queues the whole list. With 3 and a list of five, the first three are
  // written and m_current ends on the third.
  for (WaveOutBuffer* b = m_head; b && (m_buffersOnQueue == 0 || written < m_buffersOnQueue); b = b->next) {
    if (m_buffersOnQueue == 0) KA_LOG(kLogTrace, "CWaveOut::play - playing...\n");
    if (!playBuf(b)) {
      KA_LOG(kLogError, "CWaveOut::play - close() Get Out\n");
      // A failed write gives up everything: close also frees the buffers, so playing again needs a
      // new setup.
      close();
      return 0;
    }
    m_current = b;
    ++written;
  }
  m_framesPlayed = 0;
  m_playing = 1;
  return 1;
}

int CWaveOut::playBuf(WaveOutBuffer* buffer) {
  WAVEHDR* h = buffer->header;
  h->dwBufferLength = buffer->length;
  waveOutUnprepareHeader(m_device, h, sizeof(WAVEHDR));
  MMRESULT rc = waveOutPrepareHeader(m_device, h, sizeof(WAVEHDR));
  if (rc != MMSYSERR_NOERROR) {
    KA_LOG(kLogError, "CWaveOut::playBuf, waveOutPrepareHeader ret %d\n", int(rc));
    return 0;
  }
  const uint8_t* d = buffer->data;
  KA_LOG(kLogTrace, "Playbuf: Buf = %lx, Len = %ld, %s%s %x , %x, %x\n", (unsigned long)(uintptr_t)d,
         long(buffer->length), (h->dwFlags & WHDR_BEGINLOOP) ? ".BEGIN." : "", (h->dwFlags & WHDR_ENDLOOP) ? ".END." : "",
         buffer->length > 0 ? d[0] : 0, buffer->length > 1 ? d[1] : 0, buffer->length > 2 ? d[2] : 0);
  buffer->submitted = 1;
  rc = waveOutWrite(m_device, h, sizeof(WAVEHDR));
  if (rc != MMSYSERR_NOERROR) {
    KA_LOG(kLogError, "CWaveOut::playBuf, waveOutWrite ret %d\n", int(rc));
    buffer->submitted = 0;
    return 0;
  }
  // Passes are counted when their last buffer is queued, not when it has sounded. For play(2) with
  // buffers A and B, B ending the pass, the first B lowers the count to 1 and the second to 0. A
  // then comes back and is not queued again, and the returning B reports the end of playback.
  if (buffer->endOfPass) {
    if (!m_loopForever) --m_loopsLeft;
    const bool goesOn = m_loopForever || m_loopsLeft > 0;
    // A streamed file starts over for the next pass; the buffers are refilled
    // from its start as they come back (this one still reports the end of its
    // pass then). After the last pass nothing more is read, so playback ends.
    if (m_moreThanFits && goesOn) {
      m_bytesLeft = m_bytesPerPass;
      m_position = 0;
    }
  }
  return 1;
}

// Returns 1 for a buffer of the current list and 0 for the others. Both outputs may be null.
int CWaveOut::OnWOMDone(HWAVEOUT handle, WAVEHDR* header, int* flags, long* framesPlayed) {
  int unused = 0;
  if (!flags) flags = &unused;
  *flags = 0;
  if (handle != m_device) {
    KA_LOG(kLogError, "CWaveOut::OnWOMDone, wParam %x != deviceID %x\n", unsigned(uintptr_t(handle)),
           unsigned(uintptr_t(m_device)));
    return 0;
  }
  WaveOutBuffer* b = find(m_head, header);
  KA_LOG(kLogTrace, "CWaveOut::OnWOMDone, lParam %ld lpb\n", long(uintptr_t(header)));
  if (!b) {
    // A buffer retired by freeBuffers was waiting for this notice and can now be freed.
    WaveOutBuffer** link = &m_retired;
    while (*link && (*link)->header != header) link = &(*link)->next;
    if (WaveOutBuffer* old = *link) {
      *link = old->next;
      KA_LOG(kLogTrace, "CWaveOut::OnWOMDone: freeing Buffer %lx from old open\n", (unsigned long)(uintptr_t)old->data);
      freeBuffer(old);
    } else {
      KA_LOG(kLogError, "CWaveOut::OnWOMDone, not one of my buffers %lx\n", (unsigned long)(uintptr_t)header);
    }
    return 0;
  }
  b->submitted = 0;
  if (!m_playing) {
    *flags |= kPassEnded | kPlaybackEnded;
    return 1;
  }
  const int blockAlign = m_format.BlockAlign();
  // A block of 9600 bytes at 4 bytes a frame adds 2400 frames.
  if (blockAlign > 0) m_framesPlayed += long(b->length / DWORD(blockAlign));
  // Handed out before the count is reset below, so the caller sees the full length of a finished
  // pass.
  if (framesPlayed) *framesPlayed = m_framesPlayed;
  if (b->endOfPass) {
    *flags |= kPassEnded;
    m_framesPlayed = 0;
    if (!m_loopForever && m_loopsLeft <= 0) {
      *flags |= kPlaybackEnded;
      return 1;
    }
  }
  // When nothing is left to read, the buffer is played again with the samples it holds, provided
  // passes remain.
  if (m_type == kTypeFile && m_bytesLeft > 0) {
    if (!fb(b)) {
      m_current = b;
      return 1;
    }
  } else if (!m_loopForever && m_loopsLeft <= 0) {
    m_current = b;
    return 1;
  }
  playBuf(b);
  m_current = b;
  return 1;
}

// Returns 1 when the reset succeeded, and 0 without a device or when it failed.
int CWaveOut::stop() {
  if (!m_device) return 0;
  // Cleared before the reset, so that a returned buffer reaching OnWOMDone is reported as ended
  // and not queued again.
  m_playing = 0;
  const MMRESULT rc = waveOutReset(m_device);
  // The buffers the reset returned: their notices are dropped here.
  if (m_window) {
    MSG msg;
    while (PeekMessageA(&msg, m_window, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) {
      KA_LOG(kLogTrace, "CWaveOut::stop, PeekMessage %x not submitted\n", unsigned(uintptr_t(msg.lParam)));
      const auto* header = reinterpret_cast<const WAVEHDR*>(msg.lParam);
      WaveOutBuffer* b = find(m_head, header);
      if (!b) b = find(m_retired, header);
      // Only the mark is removed here; close frees the retired ones afterwards.
      if (b) b->submitted = 0;
    }
  }
  return rc == MMSYSERR_NOERROR;
}

void CWaveOut::closeDevice() {
  KA_LOG(kLogTrace, "CWaveOut::closeDevice, deviceID = %x \n", unsigned(uintptr_t(m_device)));
  if (!m_device) return;
  // Buffers still queued keep the device open: they are returned first, or
  // the output would play on with nothing left to stop it.
  if (waveOutClose(m_device) == WAVERR_STILLPLAYING) {
    // stop resets the device, which returns the queued buffers and allows the second close.
    stop();
    const MMRESULT rc = waveOutClose(m_device);
    if (rc != MMSYSERR_NOERROR) KA_LOG(kLogError, "CWaveOut::closeDevice, waveOutClose ret %d\n", int(rc));
  }
  m_device = nullptr;
}

void CWaveOut::close() {
  KA_LOG(kLogTrace, "CWaveOut::close, deviceID = %x\n", unsigned(uintptr_t(m_device)));
  if (m_device) {
    // The window must still be set, since stop uses it to find the notices that clear the
    // submitted marks. The retired buffers go before closeDevice because freeBuffer unprepares
    // them through m_device.
    stop();
    // Retired buffers the reset gave back are done with now.
    WaveOutBuffer** link = &m_retired;
    // Walking by the address of the link lets a buffer be taken out at the head or in the middle
    // alike.
    while (WaveOutBuffer* b = *link) {
      if (b->submitted) {
        link = &b->next;
      } else {
        *link = b->next;
        freeBuffer(b);
      }
    }
    closeDevice();
  }
  // From here getFormat returns 0.
  m_window = nullptr;
  freeBuffers();
  m_expand = 0;
  m_buffersOnQueue = 0;
}
