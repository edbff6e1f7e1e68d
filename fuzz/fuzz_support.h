// What the fuzz entry points share: a private folder for the files the readers need, and the
// invariant check that stops the program (in every build, unlike QRV_CHECK).
#pragma once

#include "photometry/sorg.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Stops the program with the place and the condition when cond is false.
#define FUZZ_REQUIRE(cond)                                                                                   \
    do {                                                                                                     \
        if (!(cond)) FuzzFailed(__FILE__, __LINE__, #cond);                                                  \
    } while (0)
[[noreturn]] void FuzzFailed(const char *file, int line, const char *condition);

// A folder of this process's own (made on first use, named at random).
const std::string &FuzzFolder();
// Writes the bytes to the file of that name in FuzzFolder() and returns its path.
std::string FuzzWriteFile(const char *name, const uint8_t *data, std::size_t size);

// Checks what every accepted luminaire must hold: numbers that Sorg_CheckPhotometry accepts and
// a photometric summary whose every figure is finite.
void FuzzRequirePossibleLuminaire(const SORG *s);
// Loads the file as the program loads a photometric file (PhotFile_Load) into s: a luminaire it
// accepts must be possible (FuzzRequirePossibleLuminaire), a refusal must say why.
void FuzzLoadPhotometricFile(const std::string &path, SORG *s);
// Checks a record's candela table: every value finite (the converters' promise).
void FuzzRequireFiniteTable(const SORG *s);
// Checks what every model a reader accepted must hold: every point finite and within
// kMaxCoordinate, every face and mini-face vertex among the points.
void FuzzRequireModelInRange();
