// Fuzz entry point of the price files of the bill of materials: the bytes as a catalogue's price
// file, then as the product list and the cable price file where the program looks for them. A
// price read is a finite number of at least 0; every line kept has a field; the cable table holds
// what it counts.
#include "fuzz.h"
#include "fuzz_support.h"

#include "persist/servfiles.h"
#include "report/cables.h"
#include "report/pricefiles.h"
#include "support/prefs.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

void requirePrices(const PriceFile &file) {
    if (!file.open) return;
    FUZZ_REQUIRE(!file.lines.empty());
    for (const PriceLine &line : file.lines) {
        FUZZ_REQUIRE(!line.empty());
        for (std::size_t k = 0; k < line.size(); ++k)
            if (const auto price = PriceField(line, k)) FUZZ_REQUIRE(std::isfinite(*price) && *price >= 0.0f);
    }
    for (std::size_t n = 1; n < file.lines.size(); ++n)
        if (!file.lines[n][0].empty()) FUZZ_REQUIRE(FindPriceLine(file, file.lines[n][0]) != nullptr);
}

} // namespace

int Fuzz_PriceFile(const uint8_t *data, std::size_t size) {
    requirePrices(ReadPriceFile(FuzzWriteFile("fuzz.prz", data, size)));

    // The same bytes as the service files of the application folder.
    const std::filesystem::path folder = std::filesystem::path(FuzzFolder()) / "prices";
    std::filesystem::create_directories(folder / "data");
    FuzzWriteFile("prices/QRVLpref.txt", reinterpret_cast<const uint8_t *>("G_unLen\t0\n"), 10);
    FuzzWriteFile("prices/data/products.txt", data, size);
    FuzzWriteFile("prices/data/cables.txt", data, size);
    FUZZ_REQUIRE(SetPrefFolder(folder.string()) == noErr);
    requirePrices(ReadServicePriceFile(kServProducts));
    const PriceFile wires = ReadServicePriceFile(kServWires);
    requirePrices(wires);
    LoadWireTable();
    FUZZ_REQUIRE(wirenum >= 0 && wirenum <= kMaxWires);
    for (int32_t k = 0; k < wirenum; ++k) {
        FUZZ_REQUIRE(std::isfinite(wirelen[k]) && std::isfinite(wiretol[k]));
        FUZZ_REQUIRE(std::isfinite(WirePrize(wires, k)));
    }
    FUZZ_REQUIRE(WireChoose(12.5f) < wirenum);
    ResetPrefs();
    return 0;
}

QRV_FUZZER(Fuzz_PriceFile)
