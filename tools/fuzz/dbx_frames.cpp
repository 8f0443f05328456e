// Bytes from a dbx 480 on the serial line: framed, checked and taken into the
// device object's model, then every channel's filters and edges read back.
#include <CMyeq.h>

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMyeq* device = new CMyeq;
  device->AddRef();
  dbx::Framer framer;
  // The first byte names the unit the frames must come from.
  const size_t start = size > 0 ? 1 : 0;
  if (size > 0) {
    char config[32];
    std::snprintf(config, sizeof config, "COM 0, ID %d", data[0] % 100);
    device->ParsePortDescription(config);
  }
  for (size_t i = start; i < size; ++i)
    if (framer.Add(data[i])) device->ProcessMessage(framer.Message().data(), framer.Message().size());
  for (BYTE channel = 0; channel <= 11; ++channel) {
    device->EditModel().SetCurrentChannel(channel);
    for (int section : {2, 3, 4, 5, 7}) {
      if (channel < 4) device->EditModel().ChooseSection(section);
      EqFilterHandle* handles = nullptr;
      DWORD count = 0;
      device->GetFilters(&handles, &count);
      device->GetEdges(&handles, &count);
      for (LONG h : {0, 1, 8, 30, 32, 33}) {
        float value = 0;
        device->GetFreq(&value, h);
        device->GetGain(&value, h);
        device->GetBandwidth(&value, h);
        device->FilterName(static_cast<int>(h));
      }
    }
  }
  device->Release();
  return 0;
}
