// CWaveOut: the program's sound output. It builds test signals in memory and
// plays them through wave-out as buffers that the driver loops by itself, or
// streams a wave file through a few buffers. The notification window gets
// MM_WOM_DONE for every buffer that comes back and hands it to OnWOMDone.
#pragma once

#include <win32/windows.h>

#include <cstdint>
#include <string>

#include "pcm_format.h"

// One buffer: a movable global block holding the WAVEHDR followed by the samples.
struct WaveOutBuffer {
  WaveOutBuffer* next = nullptr;
  HGLOBAL block = nullptr;
  WAVEHDR* header = nullptr;  // the start of the locked block
  uint8_t* data = nullptr;    // right after the header
  int endOfPass = 0;          // this buffer ends one pass of the signal or file
  DWORD length = 0;           // bytes of samples
  int submitted = 0;          // the driver holds it
  int32_t peakRight = 0, peakLeft = 0;
};

class CWaveOut {
 public:
  // Signal types.
  enum : int {
    kTypeNone = 1,
    kTypeFile = 2,
    kTypeTone = 5,
    kTypeTwoTone = 6,
    kTypePinkNoise = 9,
    kTypeRedNoise = 10,
    kTypePinkSweep = 11,
    kTypeRedSweep = 12,
  };
  // Bits of OnWOMDone's output flags.
  enum : int { kPassEnded = 1, kPlaybackEnded = 2 };
  // The loop count of a signal buffer.
  static constexpr DWORD kDriverLoops = 0xFFFF;
  // The period of openPinkNoise.
  static constexpr long kPinkNoisePeriod = 262144;

  CWaveOut();
  ~CWaveOut();
  CWaveOut(const CWaveOut&) = delete;
  CWaveOut& operator=(const CWaveOut&) = delete;

  // Signal openers: one looping buffer; 1, or 0 without a window or memory.
  int openPinkNoise(HWND window, const AudioFormat* format, float level);
  int openSyncNoise(HWND window, const AudioFormat* format, float level, long period, int pink);
  int openSyncSweep(HWND window, const AudioFormat* format, float level, long period, int pink);
  int openTone(HWND window, const AudioFormat* format, double frequency, double level);
  int openDistortion(HWND window, const AudioFormat* format, const double frequencies[2], const double levels[2]);
  // A wave file streamed through `count` buffers of framesPerBuffer frames
  // (at least 2048); expand plays a mono file on both channels.
  int open(HWND window, const char* path, long framesPerBuffer, int count, int expand);

  int openDevice(UINT deviceId, int plainFormat);
  // Starts playing; loops 0 plays until closed.
  int play(int loops);
  // A buffer came back: 1 when the caller should look at flags (kPassEnded,
  // kPlaybackEnded), else 0. framesPlayed receives the frames of the current pass.
  int OnWOMDone(HWAVEOUT handle, WAVEHDR* header, int* flags, long* framesPlayed);

  // New level (noise and sweep) or new tones, rebuilt in place while playing.
  void setLevel(float level);
  void setTones(const double frequencies[2], const double levels[2]);

  int stop();
  void closeDevice();
  void close();
  void freeBuffers();
  int getFormat(AudioFormat* out) const;

  // State for the view and for tests.
  int type() const { return m_type; }
  int isPlaying() const { return m_playing; }
  HWAVEOUT device() const { return m_device; }
  const WaveOutBuffer* firstBuffer() const { return m_head; }
  int bufferCount() const;
  long period() const { return m_period; }
  int buffersOnQueue() const { return m_buffersOnQueue; }
  int streamed() const { return m_moreThanFits; }

 private:
  // Signal buffers.
  int openSignal(HWND window, const AudioFormat* format, long frames, int type, const char* name);
  int generate(WaveOutBuffer* buffer);
  void regenerate();
  // File buffers.
  int fb(WaveOutBuffer* buffer);
  // The list.
  WaveOutBuffer* allocBuffer(DWORD bytes);
  void append(WaveOutBuffer* buffer);
  void freeBuffer(WaveOutBuffer* buffer);
  WaveOutBuffer* find(WaveOutBuffer* list, const WAVEHDR* header) const;
  int playBuf(WaveOutBuffer* buffer);

  int m_type = kTypeNone;
  std::string m_path;
  HWAVEOUT m_device = nullptr;
  HWND m_window = nullptr;
  WaveOutBuffer* m_head = nullptr;
  WaveOutBuffer* m_tail = nullptr;
  WaveOutBuffer* m_retired = nullptr;
  AudioFormat m_format{};
  int m_playing = 0;
  int m_loopForever = 0;
  int m_loopsLeft = 0;
  long m_framesPlayed = 0;
  float m_level = 0;
  double m_f1 = 0, m_f2 = 0, m_L1 = 0, m_L2 = 0;
  long m_period = 0;
  // File streaming.
  long m_dataOffset = 0;
  long m_lastFrame = 0;
  long m_position = 0;
  long m_bytesLeft = 0;
  long m_bytesPerBuffer = 0;
  int m_bufferCount = 0;
  long m_bytesPerPass = 0;
  int m_moreThanFits = 0;
  int m_expand = 0;
  int m_fileFrameBytes = 0;
  int m_buffersOnQueue = 0;
  WaveOutBuffer* m_current = nullptr;
};
