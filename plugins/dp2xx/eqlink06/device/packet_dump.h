// The protocol log of the DP2xx plug-in: every frame sent and every reply
// received, field by field, at log mask 128.
#pragma once

#include <cstddef>
#include <cstdint>

void DumpOutgoingSerialPacket(const uint8_t* bytes, size_t size, int codeFormat);
void DumpOutgoingMIDIPacket(const uint8_t* bytes, size_t size, int codeFormat);
void DumpIncomingSerialPacket(const uint8_t* bytes, size_t size, int codeFormat);
void DumpIncomingMIDIPacket(const uint8_t* bytes, size_t size, int codeFormat);
