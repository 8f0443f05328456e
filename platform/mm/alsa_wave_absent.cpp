// Without the ALSA headers there are no devices besides the loopback card.
#include "wave_device.h"

namespace w32mm {

void AddAlsaWaveDevices(bool, std::vector<std::shared_ptr<WaveDevice>> &) {}

}  // namespace w32mm
