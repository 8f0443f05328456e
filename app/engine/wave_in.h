// CWaveIn: the delay locator's recorder. It either monitors the input levels
// with one circulating buffer, or records a number of frames (after frames to
// skip) of both channels through a ring of buffers into a wave file. The
// driver reports every filled buffer with MM_WIM_DATA to a window, whose owner
// hands it to OnWIMDone. The device is its own, or the live input's (never
// closed here).
#pragma once

#include <win32/windows.h>

#include <cstdint>
#include <vector>

#include "pcm_format.h"
#include "wave_file.h"

struct WaveInBuffer {
  WaveInBuffer* next = nullptr;
  WAVEHDR header{};
  std::vector<uint8_t> data;
  DWORD size = 0;
  int submitted = 0;  // the driver has it
};

class CWaveIn {
 public:
  // Result codes: 0 success.
  enum : int {
    kNoWindow = -1,
    kNoMemory = -2,
    kNoDevice = -3,
    kBufferFailed = -4,
    kNoOutputFile = -5,
    kPostFailed = -6,
    kStartFailed = -7,
    kWrongState = -8,
  };
  // Bit of OnWIMDone's output flags: the recording is complete (or ended), or
  // a buffer came back while idle.
  static constexpr int kDone = 2;
  // Why a recording ended before its frames were in.
  enum class Failure { kNone, kDevice, kWrite };

  CWaveIn();
  ~CWaveIn();
  CWaveIn(const CWaveIn&) = delete;
  CWaveIn& operator=(const CWaveIn&) = delete;

  void useDevice(HWAVEIN handle);
  int open(HWND window, const AudioFormat* format, long monitorFrames, long recordFrames, int recordBuffers,
           UINT deviceId, int plainFormat);
  int monitor();
  int record(long framesToSkip, long framesToRecord, const char* path);
  void StopMonitoring();
  void StopRecording();
  int OnWIMDone(HWAVEIN handle, WAVEHDR* header, int* flags, long* framesWritten);
  int getLevels(int32_t* level1, int32_t* level2) const;
  int close();

  // State for the document and for tests.
  HWAVEIN handle() const { return m_handle; }
  int isMonitoring() const { return m_monitoring; }
  int isRecording() const { return m_recording; }
  long framesWritten() const { return m_framesWritten; }
  long buffersPosted() const { return m_posted; }
  long buffersToPost() const { return m_toPost; }
  Failure failure() const { return m_failure; }
  const AudioFormat& format() const { return m_format; }

 private:
  int postWavBuf(WaveInBuffer* buffer);
  void freeBuffers();
  int startOutputFile(const char* path);
  int writeHeader();
  WaveInBuffer* allocBuffer(DWORD bytes);
  void freeBuffer(WaveInBuffer* buffer);
  void freeRetired(const char* text);
  void waitForDone(bool monitorOnly);
  void removeQueued(const char* monitorText, const char* otherText);
  void writeFrames(const uint8_t* data, long frames);
  // The recording's share of a block: frames to skip dropped, the rest
  // written up to the frames to record. True when the whole block was skipped.
  bool takeBlock(const WaveInBuffer* buffer, int* flags);

  HWAVEIN m_handle = nullptr;
  int m_borrowed = 0;
  UINT m_deviceId = 0;
  HWND m_window = nullptr;
  WaveInBuffer* m_head = nullptr;
  WaveInBuffer* m_tail = nullptr;
  WaveInBuffer* m_monitor = nullptr;
  WaveInBuffer* m_retired = nullptr;
  AudioFormat m_format{};
  uint16_t m_recordBuffers = 0;
  int m_monitoring = 0;
  int m_recording = 0;
  int m_complete = 0;  // the recording has all its frames (or ended on a failure)
  int32_t m_levels[2] = {0, 0};
  long m_recordBytes = 0;
  long m_monitorBytes = 0;
  long m_skip = 0;
  long m_toRecord = 0;
  long m_posted = 0;
  long m_toPost = 0;
  long m_framesWritten = 0;
  int32_t m_dcOffsets[2] = {0, 0};
  CWaveFile m_out;
  Failure m_failure = Failure::kNone;
};
