// The layer state: the number of layers, the active layer, the visibility mask and the names.
#include "shell/layers.h"

#include "platform/localized.h"
#include "support/unicode.h"

#include <cstring>
#include <string>

// Keeps layer visibility as a bit mask, highest bit first, which the two bit functions address by
// the same formula. Writes outside 0..255 are ignored.
int32_t NLyer = 6;
int32_t ALyer = 0;
// 0xFC is 1111 1100: layers 0 to 5 visible, agreeing with NLyer.
uint8_t MLyer[32] = {0xFC};
char LyerName[kMaxLayers][64] = {};

bool LayerBitSet(int32_t n) {
    if (n < 0 || n >= kMaxLayers) return false;
    return (MLyer[n / 8] & (0x80 >> (n % 8))) != 0;
}

void SetLayerBit(int32_t n, bool on) {
    if (n < 0 || n >= kMaxLayers) return;
    // Layer 10 is in byte 1, with mask 0x80 >> 2 = 0x20.
    const auto bit = static_cast<uint8_t>(0x80 >> (n % 8));
    if (on)
        MLyer[n / 8] |= bit;
    else
        MLyer[n / 8] &= static_cast<uint8_t>(~bit);
}

void Layers_Reset() {
    std::memset(MLyer, 0, sizeof MLyer);
    std::memset(LyerName, 0, sizeof LyerName);
    // Any language but Italian takes the English names.
    const int language = platform::currentLanguage() == platform::Language::Italian ? 1 : 0;
    for (int n = 0; n < 6; ++n) {
        SetLayerBit(n, true);
        const std::string key = "LayerL" + std::to_string(language) + "N" + std::to_string(n);
        Utf8ToMacRomanC(platform::localizedString(key), LyerName[n], sizeof LyerName[n]);
    }
    NLyer = 6;
    ALyer = 0;
}
