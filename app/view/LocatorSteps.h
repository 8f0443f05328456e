// Steps that entering and leaving the delay locator share (impulse mode and
// the quick delay measurement).
#pragma once

class CKaView;
class KaFrameServices;

namespace locator {

KaFrameServices* Frame();
// Stops a running generator whose signal does not suit the locator (another
// sample rate than the live input's; with fftToo also another rate or FFT size
// than the locator's); true when it was stopped and is to start again.
bool StopGeneratorForLocator(CKaView& view, bool fftToo = false);
// The live input gives up its recording device: at the locator's rate it only
// stops and frees its buffers (the locator shares its wave-in), else it closes.
void ReleaseLiveInput();
// Starts a locator recording ("Recording...", the Stop button of the impulse
// bar when impulseBar); false when it could not start (the locator is then closed).
bool StartCapture(CKaView& view, bool impulseBar);

}  // namespace locator
