/*
 * Meters or records sound from a wave input device that returns each finished buffer as a window
 * message. open allocates one monitor buffer and a list of record buffers; monitor or record then
 * hands them to the driver, and OnWIMDone measures every block it accepts, keeps the recording's
 * share and posts the buffer again. The submitted flag tells who holds a buffer: one that the
 * driver still has when the lists are freed moves to a retired list until its last message
 * arrives. Stopping waits for the driver, drains the queued messages and then rewrites the file
 * header with the final frame count. Monitoring and recording exclude each other, and both need a
 * successful open first.
 */
#include "wave_in.h"

#include <algorithm>
#include <new>

#include "engine_log.h"

namespace {

// How long a stop waits for buffers in flight before it resets the device.
constexpr DWORD kStopWaitMs = 2000;

// On Windows a long has 32 bits, so a 64-bit pointer is cut here; the result serves the %lx log
// texts and must not be turned back into a pointer.
unsigned long addr(const void* p) { return (unsigned long)(uintptr_t)p; }

}  // namespace

CWaveIn::CWaveIn() { KA_LOG(kLogTrace, "CWaveIn: constructor\n"); }

CWaveIn::~CWaveIn() {
  close();
  // Anything still retired after the device closed is no longer the driver's.
  freeRetired("CWaveIn::destructor, freeing old buffer %lx\n");
}

// Must come before open, which then skips waveInOpen. A null handle clears the borrowed mark, so
// open looks for a device of its own again.
void CWaveIn::useDevice(HWAVEIN handle) {
  m_handle = handle;
  m_borrowed = handle != nullptr;
}

// Returns null when either the record or its bytes cannot be had; the caller owns the result.
WaveInBuffer* CWaveIn::allocBuffer(DWORD bytes) {
  WaveInBuffer* b = new (std::nothrow) WaveInBuffer;
  if (!b) return nullptr;
  try {
    b->data.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    delete b;
    return nullptr;
  }
  b->size = bytes;
  // The header points into the vector's storage, so data must not be resized while the buffer
  // lives.
  b->header.lpData = reinterpret_cast<LPSTR>(b->data.data());
  b->header.dwBufferLength = bytes;
  return b;
}

void CWaveIn::freeBuffer(WaveInBuffer* buffer) {
  // Unprepare has to precede the delete, because the prepared header and its samples are part of
  // the memory that goes away.
  if (m_handle && (buffer->header.dwFlags & WHDR_PREPARED))
    waveInUnprepareHeader(m_handle, &buffer->header, sizeof(WAVEHDR));
  delete buffer;
}

void CWaveIn::freeRetired(const char* text) {
  while (WaveInBuffer* b = m_retired) {
    m_retired = b->next;
    KA_LOG(kLogTrace, text, addr(b));
    freeBuffer(b);
  }
}

int CWaveIn::open(HWND window, const AudioFormat* format, long monitorFrames, long recordFrames, int recordBuffers,
                  UINT deviceId, int plainFormat) {
  KA_LOG(kLogTrace, "CWaveIn::open, maxSamples=%lu, bUserDevice=%d\n", (unsigned long)recordFrames, m_borrowed);
  if (!window) return kNoWindow;
  int result = 0;
  // Bytes per frame. With 4-byte frames the limit below allows 16777216 / 4 = 4194304 frames in a
  // buffer.
  const long block = format->BlockAlign();
  // Sizes come from settings: each buffer stays well inside what a header can describe.
  const bool sane = block > 0 && monitorFrames > 0 && recordFrames > 0 && recordBuffers > 0 &&
                    recordBuffers <= 1000 && monitorFrames <= (1L << 24) / block &&
                    recordFrames <= (1L << 24) / block;
  m_recordBuffers = uint16_t(std::max(0, recordBuffers));
  m_recordBytes = recordFrames * block;
  m_monitorBytes = monitorFrames * block;
  // Sizes out of range get the same code as a failed allocation, so a caller cannot tell the two
  // apart.
  if (!sane) {
    KA_LOG(kLogError, "CWaveIn::open, out of memory\n");
    result = kNoMemory;
  }
  if (result == 0) {
    m_monitor = allocBuffer(DWORD(m_monitorBytes));
    if (!m_monitor) {
      KA_LOG(kLogError, "CWaveIn::open, out of memory\n");
      result = kNoMemory;
    } else {
      KA_LOG(kLogTrace, "CWaveIn::open, monitor %lx\n", addr(m_monitor));
    }
  }
  // Buffers are linked as soon as they exist, so that freeBuffers below finds those already made
  // when a later one fails.
  for (int i = 0; result == 0 && i < recordBuffers; ++i) {
    WaveInBuffer* b = allocBuffer(DWORD(m_recordBytes));
    if (!b) {
      KA_LOG(kLogError, "CWaveIn::open, out of memory: two\n");
      result = kNoMemory;
      break;
    }
    (m_tail ? m_tail->next : m_head) = b;
    m_tail = b;
    KA_LOG(kLogTrace, "CWaveIn::open, allocated %lx\n", addr(b));
  }
  if (result == 0) {
    m_window = window;
    m_format = *format;
    if (!m_borrowed) {
      m_deviceId = deviceId;
      MMRESULT rc = MMSYSERR_ERROR;
      m_handle = nullptr;
      auto openWith = [&](const AudioFormat& f) {
        return waveInOpen(&m_handle, deviceId, reinterpret_cast<LPCWAVEFORMATEX>(f.bytes), DWORD_PTR(window), 0,
                          CALLBACK_WINDOW);
      };
      // A nonzero plainFormat skips the first attempt; rc still holds its initial error then,
      // which lets the second attempt run.
      if (!plainFormat) {
        rc = openWith(m_format);
        KA_LOG(kLogTrace, "CWaveIn::open, waveInOpen ret one %d\n", int(rc));
      }
      if (rc != MMSYSERR_NOERROR) {
        // The reduced format is a copy: m_format keeps the caller's format for frame sizes, peaks
        // and the file header even when the device opened with the plain one.
        AudioFormat plain = m_format;
        toPlainPcmFormat(&plain);
        rc = openWith(plain);
        KA_LOG(kLogTrace, "CWaveIn::open, waveInOpen ret two %d\n", int(rc));
      }
      if (rc != MMSYSERR_NOERROR) {
        m_handle = nullptr;
        result = kNoDevice;
      }
    }
  }
  freeRetired("CWaveIn::open, freeing old buffer %lx\n");
  if (result != 0) {
    KA_LOG(kLogError, "CWaveIn::open, error\n");
    // No buffer of this open has been posted yet, so they are deleted outright and not retired.
    // The null window then marks the object as closed, and close returns at once.
    freeBuffers();
    m_window = nullptr;
  }
  return result;
}

// Hands a buffer to the driver, for the first time or again. On failure it stops whatever is
// running, so a caller must expect the recording to be over and its file closed.
int CWaveIn::postWavBuf(WaveInBuffer* b) {
  KA_LOG(kLogTrace, "CWaveIn::postWavBuf, lpb %lx hdr %lx posted %ld\n", addr(b), addr(&b->header), m_posted);
  waveInUnprepareHeader(m_handle, &b->header, sizeof(WAVEHDR));
  b->header.dwBufferLength = b->size;
  b->header.dwBytesRecorded = 0;
  b->header.dwUser = DWORD_PTR(b);
  // waveInPrepareHeader wants the flags at zero; this also drops the WHDR_DONE of the previous
  // round, which waitForDone would take for a finished buffer.
  b->header.dwFlags = 0;
  MMRESULT rc = waveInPrepareHeader(m_handle, &b->header, sizeof(WAVEHDR));
  if (rc != MMSYSERR_NOERROR) {
    KA_LOG(kLogError, "CWaveIn::postWavBuf: prepareHeader ret %d\n", int(rc));
  } else {
    b->submitted = 1;
    rc = waveInAddBuffer(m_handle, &b->header, sizeof(WAVEHDR));
    if (rc != MMSYSERR_NOERROR) {
      b->submitted = 0;
      KA_LOG(kLogError, "CWaveIn::postWavBuf: addBuffer ret %d\n", int(rc));
    }
  }
  if (rc != MMSYSERR_NOERROR) {
    // While record is still posting its first buffers m_recording is 0, so the failure stays kNone
    // and the caller learns of it from kPostFailed instead.
    if (m_recording) m_failure = Failure::kDevice;
    StopMonitoring();
    StopRecording();
    return kBufferFailed;
  }
  ++m_posted;
  return 0;
}

int CWaveIn::monitor() {
  KA_LOG(kLogTrace, "CWaveIn::monitor\n");
  // A running monitor is not an error: the next line reports success and leaves it alone.
  if (!m_handle || m_recording || !m_monitor) return kWrongState;
  if (m_monitoring) return 0;
  // The buffer is queued before the start so that the first samples have somewhere to go. After
  // that OnWIMDone keeps this one buffer circulating.
  if (const int rc = postWavBuf(m_monitor)) return rc;
  KA_LOG(kLogTrace, "CWaveIn::monitor, calling waveInStart\n");
  if (waveInStart(m_handle) != MMSYSERR_NOERROR) return kStartFailed;
  m_monitoring = 1;
  KA_LOG(kLogTrace, "CWaveIn::monitor, exit\n");
  return 0;
}

int CWaveIn::startOutputFile(const char* path) {
  // record has just set the frame count to 0, so this header describes an empty file until
  // StopRecording writes it again.
  if (!m_out.create(path) || !writeHeader()) {
    m_out.close();
    KA_LOG(kLogError, "CWaveIn::startOutputFile, can't create %s\n", path);
    return -1;
  }
  return 0;
}

int CWaveIn::writeHeader() { return m_out.writeHeader(&m_format, m_framesWritten); }

int CWaveIn::record(long framesToSkip, long framesToRecord, const char* path) {
  KA_LOG(kLogTrace, "CWaveIn::record,  skip %ld total %ld\n", framesToSkip, framesToRecord);
  if (!m_handle || m_monitoring || !m_head || framesToSkip < 0 || framesToRecord < 0) return kWrongState;
  // A second call during a recording succeeds without effect; its arguments are ignored.
  if (m_recording) return 0;
  m_framesWritten = 0;
  m_complete = 0;
  m_failure = Failure::kNone;
  // Without a path the recording still runs: writeFrames then counts the frames and stores
  // nothing.
  if (path && *path && startOutputFile(path) != 0) {
    KA_LOG(kLogError, "CWaveIn::record, can't create %s\n", path);
    return kNoOutputFile;
  }
  // Worked out in 64 bits, as frames times block size can exceed a 32-bit long.
  const long long total = ((long long)framesToSkip + framesToRecord) * m_format.BlockAlign();
  // Rounded up to whole buffers. Skipping 1000 and recording 48000 frames of 4 bytes makes 196000
  // bytes; with buffers of 9600 bytes that is 205599 / 9600 = 21 buffers. The number counts only
  // when framesToRecord is not 0, since 0 means no limit.
  m_toPost = long((total + m_recordBytes - 1) / m_recordBytes);
  KA_LOG(kLogTrace, "CWaveIn::record,  totalbytes %ld bufSize %ld totalToPost %ld\n", long(total), m_recordBytes,
         m_toPost);
  m_posted = 0;
  m_skip = framesToSkip;
  m_toRecord = framesToRecord;
  // The whole ring goes out even when m_toPost is smaller, so m_posted can pass it; OnWIMDone
  // therefore compares with >=.
  for (WaveInBuffer* b = m_head; b; b = b->next) {
    if (postWavBuf(b) != 0) {
      m_out.close();
      return kPostFailed;
    }
  }
  KA_LOG(kLogTrace, "CWaveIn::record, calling waveInStart\n");
  if (waveInStart(m_handle) != MMSYSERR_NOERROR) {
    m_out.close();
    return kStartFailed;
  }
  m_recording = 1;
  KA_LOG(kLogTrace, "CWaveIn::record, exit\n");
  return 0;
}

void CWaveIn::writeFrames(const uint8_t* data, long frames) {
  if (!m_out.isWriting() || frames <= 0) {
    m_framesWritten += frames;
    return;
  }
  const long block = m_format.BlockAlign();
  // Lets a failed write be counted in whole frames: if 1002 bytes of 4-byte frames got through,
  // 1002 / 4 = 250 frames are added.
  const long before = m_out.dataWritten();
  if (!m_out.writeBlockData(data, frames * block)) {
    // A full disk: the frames that made it count, and the recording ends.
    m_framesWritten += (m_out.dataWritten() - before) / block;
    m_failure = Failure::kWrite;
    return;
  }
  m_framesWritten += frames;
}

// Returns 1 when the block belonged to the current activity or came back while idle, and 0 when
// the message was ignored. framesWritten is set only on the recording paths.
int CWaveIn::OnWIMDone(HWAVEIN handle, WAVEHDR* header, int* flags, long* framesWritten) {
  KA_LOG(kLogTrace, "CWaveIn::OnWIMDone, wParam %x lParam %lx  dcOffsets %d %d\n", unsigned(uintptr_t(handle)),
         addr(header), m_dcOffsets[0], m_dcOffsets[1]);
  *flags = 0;
  WaveInBuffer* b = nullptr;
  // Buffers are matched by the header's address alone; the header is not read before a match, so a
  // late message for a freed buffer does no harm.
  if (m_monitor && header == &m_monitor->header) b = m_monitor;
  for (WaveInBuffer* r = m_head; !b && r; r = r->next)
    if (header == &r->header) b = r;
  if (!b) {
    for (WaveInBuffer** link = &m_retired; *link; link = &(*link)->next) {
      if (header == &(*link)->header) {
        WaveInBuffer* old = *link;
        *link = old->next;
        KA_LOG(kLogTrace, "OnWIMDone: freeing Buffer %lx from old open\n", addr(old));
        freeBuffer(old);
        return 0;
      }
    }
    KA_LOG(kLogTrace, "CWaveIn::OnWIMDone, not one of my buffers %lx\n", addr(header));
    return 0;
  }
  if (handle != m_handle) {
    KA_LOG(kLogError, "CWaveIn::OnWIMDone, wParam %x != deviceID %x ?\n", unsigned(uintptr_t(handle)),
           unsigned(uintptr_t(m_handle)));
    return 0;
  }
  // From here the buffer is ours again; without this, freeing would retire it and wait for a
  // message that has already come.
  b->submitted = 0;
  waveInUnprepareHeader(m_handle, &b->header, sizeof(WAVEHDR));
  if (!m_monitoring && !m_recording) {
    *flags |= kDone;
    return 1;
  }
  // The last block before a stop can be partly filled, so the recorded bytes count, cut to whole
  // frames.
  const long frames = long(std::min(b->header.dwBytesRecorded, b->size)) / m_format.BlockAlign();
  pcmPeaks(b->data.data(), &m_levels[0], &m_levels[1], int(frames), &m_format, m_dcOffsets);

  if (m_recording) {
    // Buffers still in flight when the recording completed hold nothing of it.
    if (b == m_monitor || m_complete) return 0;
    const bool skipped = takeBlock(b, flags);
    *framesWritten = m_framesWritten;
    if (skipped) {
      // Skipped blocks are part of m_toPost, so they obey the same limit on reposting. Should the
      // post fail, StopRecording may have taken more frames from the queue, which is why the count
      // is read again.
      if (!(m_toRecord != 0 && m_posted >= m_toPost) && postWavBuf(b) != 0) *flags |= kDone;
      *framesWritten = m_framesWritten;
      return 1;
    }
    // A finished recording is only reported here. The owner has to call StopRecording, which
    // completes the header and closes the file.
    if (*flags & kDone) return 1;
    // Enough buffers are out: the remaining frames arrive in those still in flight.
    if (m_toRecord != 0 && m_posted >= m_toPost) return 1;
  } else if (b != m_monitor) {
    return 0;
  }
  if (postWavBuf(b) != 0) {
    // The device failed: the recording was stopped with what it had.
    *flags |= kDone;
    *framesWritten = m_framesWritten;
  }
  return 1;
}

bool CWaveIn::takeBlock(const WaveInBuffer* b, int* flags) {
  const long block = m_format.BlockAlign();
  long frames = long(std::min(b->header.dwBytesRecorded, b->size)) / block;
  const uint8_t* data = b->data.data();
  if (m_skip > 0) {
    // With 1000 frames to skip and blocks of 480, two blocks are dropped (520, then 40 left) and
    // the third gives up its first 40 and keeps 440. A block that exactly equals the rest to skip
    // goes on with 0 frames and does not count as skipped.
    if (frames < m_skip) {
      KA_LOG(kLogTrace, "CWaveIn::OnWIMDone, skipping %ld samples\n", frames);
      m_skip -= frames;
      return true;
    }
    KA_LOG(kLogTrace, "CWaveIn::OnWIMDone, skipping %ld samples\n", m_skip);
    data += m_skip * block;
    frames -= m_skip;
    m_skip = 0;
  }
  if (frames > 0) {
    // The limit also ends the recording when the block fits exactly. With 300 frames left, a block
    // of 480 is cut to 300.
    if (m_toRecord != 0 && frames >= m_toRecord) {
      KA_LOG(kLogTrace, "CWaveIn::record,  writing %ld samples, done\n", m_toRecord);
      writeFrames(data, m_toRecord);
      // Zero would now read as no limit, so m_complete is what keeps later blocks out.
      m_toRecord = 0;
      m_complete = 1;
      *flags |= kDone;
    } else {
      KA_LOG(kLogTrace, "CWaveIn::record,  writing %ld samples, not done\n", frames);
      writeFrames(data, frames);
      if (m_toRecord != 0) m_toRecord -= frames;
    }
  }
  if (m_failure == Failure::kWrite) {
    // Nothing more can be kept: the owner stops the recording, which
    // finishes the file with the frames written.
    m_complete = 1;
    *flags |= kDone;
  }
  return false;
}

// Gives the peaks of the latest block measured. Before the first block of a run returns, these are
// still an earlier run's values, or zero.
int CWaveIn::getLevels(int32_t* level1, int32_t* level2) const {
  if (!m_monitoring && !m_recording) return kWrongState;
  *level1 = m_levels[0];
  *level2 = m_levels[1];
  return 0;
}

void CWaveIn::waitForDone(bool monitorOnly) {
  auto allDone = [&] {
    // A buffer that was not submitted counts as done, since no message is due for it.
    if (monitorOnly) return !m_monitor || !m_monitor->submitted || (m_monitor->header.dwFlags & WHDR_DONE);
    for (WaveInBuffer* b = m_head; b; b = b->next)
      if (b->submitted && !(b->header.dwFlags & WHDR_DONE)) return false;
    return true;
  };
  // The unsigned difference stays right when the tick count wraps around.
  const DWORD start = GetTickCount();
  while (!allDone() && GetTickCount() - start < kStopWaitMs) Sleep(5);
  if (!allDone()) {
    const char* who = monitorOnly ? "StopMonitoring" : "StopRecording";
    KA_LOG(kLogTrace, "CWaveIn::%s: calling waveInReset \n", who);
    // The reset makes the driver give back its buffers, marked done and with whatever they hold;
    // removeQueued then collects the messages.
    waveInReset(m_handle);
    KA_LOG(kLogTrace, "CWaveIn::%s: after waveInReset \n", who);
  }
}

void CWaveIn::removeQueued(const char* monitorText, const char* otherText) {
  if (!m_window) return;
  MSG m;
  // The same message as lower and upper bound leaves the window's other messages in the queue.
  while (PeekMessageA(&m, m_window, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE)) {
    WAVEHDR* h = reinterpret_cast<WAVEHDR*>(m.lParam);
    if (m_monitor && h == &m_monitor->header) {
      m_monitor->submitted = 0;
      KA_LOG(kLogTrace, monitorText, unsigned(uintptr_t(h)));
      continue;
    }
    bool mine = false;
    for (WaveInBuffer* b = m_head; b; b = b->next) {
      if (h == &b->header) {
        b->submitted = 0;
        mine = true;
        KA_LOG(kLogTrace, otherText, unsigned(uintptr_t(h)));
        // What a recording's buffer holds when it is stopped early is kept.
        int ignored = 0;
        // This depends on m_recording still being set, so StopRecording clears it only after the
        // queue is drained.
        if (m_recording && !m_complete) takeBlock(b, &ignored);
      }
    }
    // A retired buffer's last message: it is no longer the driver's.
    for (WaveInBuffer** link = &m_retired; !mine && *link; link = &(*link)->next) {
      if (h == &(*link)->header) {
        WaveInBuffer* old = *link;
        *link = old->next;
        freeBuffer(old);
        break;
      }
    }
  }
}

void CWaveIn::StopMonitoring() {
  KA_LOG(kLogTrace, "CWaveIn::StopMonitoring \n");
  if (m_monitoring && m_handle) {
    waitForDone(true);
    removeQueued("CWaveIn::stopMonitoring, PeekMessage %x(monitor) not submitted\n",
                 "CWaveIn::stopMonitoring, PeekMessage %x not submitted\n");
  }
  m_monitoring = 0;
  KA_LOG(kLogTrace, "CWaveIn::StopMonitoring, exit \n");
}

void CWaveIn::StopRecording() {
  KA_LOG(kLogTrace, "CWaveIn::StopRecording \n");
  if (m_recording && m_handle) {
    waitForDone(false);
    removeQueued("CWaveIn::stopRecording, PeekMessage %x(monitor) not submitted\n",
                 "CWaveIn::stopRecording, PeekMessage %x not submitted\n");
  }
  m_recording = 0;
  // The header follows the drain because the drained buffers can still add frames to the count.
  if (m_out.isWriting() && !writeHeader()) KA_LOG(kLogError, "CWaveIn::startOutputFile, write header error/n");
  m_out.close();
  KA_LOG(kLogTrace, "CWaveIn::StopRecording, exit \n");
}

void CWaveIn::freeBuffers() {
  KA_LOG(kLogTrace, "CWaveIn::freeBuffers\n");
  // A submitted buffer may still be written to by the driver, so it is kept on the retired list.
  // OnWIMDone or removeQueued frees it when its message arrives.
  auto release = [&](WaveInBuffer* b, const char* keepText, const char* freeText) {
    if (m_handle && (b->header.dwFlags & WHDR_DONE)) waveInUnprepareHeader(m_handle, &b->header, sizeof(WAVEHDR));
    if (b->submitted) {
      KA_LOG(kLogTrace, keepText, addr(b));
      b->next = m_retired;
      m_retired = b;
    } else {
      KA_LOG(kLogTrace, freeText, addr(b));
      freeBuffer(b);
    }
  };
  while (WaveInBuffer* b = m_head) {
    m_head = b->next;
    release(b, "CWaveIn::freeBuffer, saving %lx, submitted\n", "CWaveIn::freeBuffers, freeing %lx, not submitted\n");
  }
  m_tail = nullptr;
  if (m_monitor)
    release(m_monitor, "CWaveIn::freeBuffers, saving monitor %lx, submitted\n",
            "CWaveIn::freeBuffers, freeing %lx, monitor\n");
  m_monitor = nullptr;
}

int CWaveIn::close() {
  KA_LOG(kLogTrace, "CWaveIn::close hUserWnd=%x\n", unsigned(uintptr_t(m_window)));
  if (!m_window) return 0;
  if (m_handle) {
    StopMonitoring();
    StopRecording();
  }
  // Buffers still out are retired here, then returned by the reset below and freed by
  // removeQueued, before the device closes.
  freeBuffers();
  if (m_handle && !m_borrowed) {
    KA_LOG(kLogTrace, "CWaveIn::close calling waveInClose\n");
    // Buffers still queued are returned first, so that the device can close.
    waveInReset(m_handle);
    removeQueued("CWaveIn::close, PeekMessage %x(monitor) not submitted\n", "CWaveIn::close, PeekMessage %x\n");
    waveInClose(m_handle);
    m_handle = nullptr;
  }
  // The borrowed handle is forgotten but left open for its owner; useDevice is needed again before
  // the next open on it.
  if (m_borrowed) {
    m_handle = nullptr;
    m_borrowed = 0;
  }
  const int result = m_out.close();
  // Cleared last, as removeQueued needs the window to find the messages.
  m_window = nullptr;
  return result;
}
