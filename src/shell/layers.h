// The layer state that the shell sets up at start-up and projects store: the number of layers in
// use, the active layer, the 256-bit visibility mask and the layer names.
#pragma once

#include <cstdint>

inline constexpr int kMaxLayers = 256;

extern int32_t NLyer;     // layers 0..NLyer - 1 are in use
extern int32_t ALyer;     // the active layer
extern uint8_t MLyer[32]; // layer n visible when bit (0x80 >> n % 8) of byte n / 8 is set
// Layer names: zero-terminated Mac OS Roman texts of at most 63 characters.
extern char LyerName[kMaxLayers][64];

// True when layer n's bit is set in MLyer (false outside 0..255).
bool LayerBitSet(int32_t n);
// Sets or clears layer n's bit.
void SetLayerBit(int32_t n, bool on);

// The six default layers: named from the strings table ("LayerL%ldN%ld" with the language, 0
// English, 1 Italian, and the layer number), all visible, layer 0 active; the other names empty.
void Layers_Reset();
