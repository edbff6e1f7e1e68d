// Fuzz entry points, one per reader of outside data: each takes any bytes, feeds them to its
// reader as the reader meets them (a file, a stream, a text) and stops the program when a
// reader that accepted the bytes left something no valid input can give (FUZZ_REQUIRE). Crashes,
// overruns and undefined behaviour are the sanitizers' to find.
//
// They run two ways: by hand under libFuzzer (fuzz/README.md: each file compiled with
// QRV_FUZZ_MAIN becomes a fuzzer), and in CI as a test that replays the fixtures and a small
// fixed-seed mutation budget through them (tests/fuzz/fuzz_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// Built with QRV_FUZZ_MAIN, a file's entry point becomes libFuzzer's.
#ifdef QRV_FUZZ_MAIN
#define QRV_FUZZER(entry)                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {                           \
        return entry(data, size);                                                                            \
    }
#else
#define QRV_FUZZER(entry)
#endif

int Fuzz_IesTm14(const uint8_t *data, std::size_t size);        // IES LM-63 and CIBSE TM14 files
int Fuzz_Eulumdat(const uint8_t *data, std::size_t size);       // EULUMDAT files
int Fuzz_Catalogue(const uint8_t *data, std::size_t size);      // binary luminaire catalogues
int Fuzz_TextBlock(const uint8_t *data, std::size_t size);      // readable luminaire text blocks
int Fuzz_Preferences(const uint8_t *data, std::size_t size);    // the preferences file
int Fuzz_StringsTable(const uint8_t *data, std::size_t size);   // interface strings tables
int Fuzz_ProjectFile(const uint8_t *data, std::size_t size);    // binary project files (".qrv")
int Fuzz_TextProject(const uint8_t *data, std::size_t size);    // plain-text projects
int Fuzz_DxfImport(const uint8_t *data, std::size_t size);      // DXF drawings imported
int Fuzz_PdfImport(const uint8_t *data, std::size_t size);      // PDF pages and content streams
int Fuzz_Pict(const uint8_t *data, std::size_t size);           // QuickDraw pictures
int Fuzz_Clipboard(const uint8_t *data, std::size_t size);      // element flavours on the clipboard
int Fuzz_WizardParams(const uint8_t *data, std::size_t size);   // the headless wizards' parameter files
int Fuzz_TunnelDef(const uint8_t *data, std::size_t size);      // tunnel definition files
int Fuzz_ReportTemplate(const uint8_t *data, std::size_t size); // report templates
int Fuzz_PriceFile(const uint8_t *data, std::size_t size);      // price, product and cable files
int Fuzz_ServiceData(const uint8_t *data, std::size_t size);    // the places file and the lamp database
int Fuzz_UndoFile(const uint8_t *data, std::size_t size);       // the undo file read at start-up recovery
int Fuzz_RecentItems(const uint8_t *data, std::size_t size);    // the recent-items store
int Fuzz_IesTiltFile(const uint8_t *data, std::size_t size);    // tilt files an IES file names
int Fuzz_BodyModel(const uint8_t *data, std::size_t size);      // body-model names and DXF texts
