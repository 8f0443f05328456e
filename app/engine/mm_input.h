// CMMInput: the live analysis input. It captures both channels of the sound
// card through wave-in into a ring of buffers, holds the newest buffers that
// make up one analysis frame (plus the input delay), drives the level meters
// and turns each ready frame into the spectra of both channels, narrow band or
// in fixed points per octave.
#pragma once

#include <cstdint>

#include <win32/kernel.h>
#include <win32/mm.h>

#include "fppo_analysis.h"
#include "kainput.h"
#include "live_input_host.h"
#include "pcm_format.h"

// One buffer of the ring: its descriptor, directly followed by its data.
struct WiBuf {
  WiBuf* next;
  WAVEHDR header;
  int32_t submitted;  // 1 while the driver has it
  int64_t arrival;    // performance counter when its message arrived
  uint64_t fill;      // which submission filled it: a new number each time it goes to the driver
};

// Everything the live input's set-up is made from: a set-up asked for again
// with the same values keeps the ring and the device as they run.
struct LiveInputSetup {
  uint32_t rate = 0;
  int32_t size = 0;
  uint16_t bins = 0;
  int bits = 0;
  bool transfer = false;
  bool timeWindowing = false;
  UINT device = 0;
  float delayTimeMs = 0.0f;
  int delayChannel = 0;
  int numWiBufs = 0, wiBufSamples = 0, wiBufsRta = 0, wiBufsTransfer = 0;
  bool slowComputer = false, waveOldFormat = false;
  bool operator==(const LiveInputSetup&) const = default;
};

// What a slot of the converted frame holds: the samples of one held buffer as
// one filling left them, and, once measured, their peaks per channel.
struct FrameSlot {
  const WiBuf* buffer = nullptr;  // null: nothing known
  uint64_t fill = 0;
  bool measured[2] = {false, false};
  double measuredDc[2] = {0.0, 0.0}, measuredFullScale[2] = {0.0, 0.0};
  double peak[2] = {0.0, 0.0};
  bool clipped[2] = {false, false};
};

class CMMInput : public CKaInput {
 public:
  explicit CMMInput(CLiveInputHost* host);
  ~CMMInput() override;

  int IsValid() override;
  int NewData() override;
  int setFFT(uint32_t rate, int32_t fftSize, uint16_t numBins) override;
  void Reset() override { reset(); }

  void reset();
  int OnWimData(HWAVEIN handle, WAVEHDR* header);
  bool processWiBufs();
  int newData();
  int StartRecording();
  void StopRecording();
  void cleanupWav();
  void closeWav();
  int postWavBuf(WiBuf* buffer);
  void setCopyPtrs(const AudioFormat* format);
  int processWiNonFixed();
  void computeThreshold();
  int fppoNewData();

  // State, for the frame and the view.
  int IsRecording() const { return bRecording; }
  HWAVEIN GetWaveHandle() const { return hWave; }
  int32_t GetDelaySamples() const { return delaySamples; }
  int32_t GetMaxHeld() const { return maxHeld; }
  int32_t GetNumBufs() const { return numBufs; }
  int32_t GetBufSamples() const { return bufSamples; }
  int32_t GetAnalyseAfter() const { return analyseAfter; }
  int32_t GetNumBufsDone() const { return numBufsDone; }
  int32_t GetCopyOffset(int channel) const { return copyOffset[channel]; }
  const double* GetThreshold() const { return lpThresh.data(); }
  // Complex spectra of the last frame.
  const double* GetRe(int k) const { return lpR[k].data(); }
  const double* GetIm(int k) const { return lpI[k].data(); }
  const WiBuf* GetRing() const { return ring; }

 private:
  bool Allocate();
  void FreeBuffers();
  // The set-up setFFT would make now; false when the device does not resolve.
  bool SetupFor(uint32_t rate, int32_t fftSize, uint16_t numBins, LiveInputSetup* setup);
  // The input runs as `setup` asks, recording as the analyzer wants it.
  bool RunsAs(const LiveInputSetup& setup);
  int OpenDevice(UINT deviceId);
  // Converts the held buffers into the frame's samples, only those that are
  // new in it when the frame moved on by whole buffers; false (and nothing
  // converted) while a held buffer is not done.
  bool ConvertHeld();
  void InputLevels();
  double ChannelLevel(const double* x, int channel);
  void fppoSplSpectrum(const double* samples);

  CLiveInputHost* m_live;

  WiBuf* ring = nullptr;
  WiBuf* head = nullptr;
  WiBuf* oldestHeld = nullptr;
  double* samplesL = nullptr;
  double* samplesR = nullptr;
  HGLOBAL ringBlock = nullptr, samplesLBlock = nullptr, samplesRBlock = nullptr;
  int32_t numBufs = 0;
  int32_t bufBytes = 0;
  int32_t bufDoubleBytes = 0;
  int32_t bufSamples = 0;
  int32_t maxHeld = 0;
  int32_t numBufsDone = 0;
  int32_t bufNumber = 0;
  int32_t analyseAfter = 0;
  int32_t ready = 0;
  int32_t bRecording = 0;
  HWAVEIN hWave = nullptr;
  AudioFormat format{};
  int32_t bits = 16;
  double fullScale = 32767.0;
  int32_t frameBytes = 0;
  int32_t copyOffset[2] = {0, 0};
  int32_t delaySize = 0;
  int32_t delaySamples = 0;  // 32 bits: long delays at high rates do not wrap
  int32_t delayChannel = -1;
  int32_t samplesPerBuf = 0;
  int32_t totalSamples = 0;
  CFppoAnalysis fppoWork;
  std::vector<FrameSlot> slots;  // per held buffer of the frame, oldest first
  std::vector<WiBuf*> heldNow;   // the frame's buffers while it is converted
  uint64_t fills = 0;            // submissions so far
  std::vector<double> splRe, splIm, splPower;
  bool allocatedReported = false;  // message of a busy device shown once until the next open
  LiveInputSetup setup;            // the set-up in effect while the ring exists
};
