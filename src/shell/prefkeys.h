// Tables of preference keys that start-up reads: for each key how its value is parsed, where it
// goes, the value taken when the key is missing or its value is refused, and the accepted range.
// One table per reader (the start-up defaults, the 3D-view settings) drives both the reading and
// the check that the shipped preferences hold every key.
//
// Parsing: an integer is read after leading blanks and tabs, with an optional sign, up to the
// first character that is not a digit ("12.7" reads 12); a number with a decimal point or comma.
// A value without a number, out of its range, or 0 where 0 is refused, is refused as a whole and
// the key's fallback is taken instead, so a setting never takes the text of another key and never
// holds a value the program would divide by.
//
// Lists hold several numbers separated by tabs and are read from the end: the last field goes to
// the last target, the one before to the target before it, and the first field always goes to the
// first target; with fewer fields than targets the targets in between keep their values; a list
// with more fields than targets is refused.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

enum class PrefParse : uint8_t {
    Int32,      // integer into an int32
    Int16,      // integer into an int16
    Byte,       // integer into a uint8
    IntFloat,   // integer stored in a float
    Float,      // number into a float
    Hundredth,  // number into a float, times 0.01
    Reciprocal, // number into a float, its reciprocal (0 is always refused)
    Text,       // text into a char buffer of `size` bytes, cut to fit
    Path,       // as Text, every ':' turned into '/'
};

struct PrefKey {
    const char *key;
    PrefParse parse;
    void *(*target)();    // the first target (record fields move when tables grow)
    const char *fallback; // the value of a missing or refused key
    double min = -1e30;   // accepted range of every number, inclusive
    double max = 1e30;
    bool nonZero = false; // 0 is refused too
    int count = 1;        // number of targets (a tab list when above 1)
    int stride = 0;       // bytes from one list target to the next (may be negative)
    std::size_t size = 0; // bytes of a Text or Path target
};

// The integer at the start of text as the preferences read it; nothing when there is no digit.
std::optional<long long> PrefParseInt(const char *text);
// The number at the start of text (decimal point or comma); nothing when there is none or it is
// not finite.
std::optional<double> PrefParseNumber(const char *text);

// Puts value into the key's targets. false (targets unchanged) when the value is refused.
bool PrefApply(const PrefKey &k, const std::string &value);
// Reads one key from the preferences file and applies it, or its fallback when the key is missing
// or its value refused.
void PrefRead(const PrefKey &k);
// Reads every key of a table in order.
void PrefReadAll(const std::vector<PrefKey> &table);
// Every key of a table with its fallback.
std::vector<std::pair<std::string, std::string>> PrefDefaults(const std::vector<PrefKey> &table);
// The tab-separated fields of a value (one field when it holds no tab).
std::vector<std::string> PrefSplitFields(const std::string &value);

// The first target of a key entry, type-checked: PREF_AT(int32_t, Face[0].colUP).
#define PREF_AT(T, lvalue)                                                                                   \
    +[]() -> void * {                                                                                        \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(lvalue)>, T>, "preference target type");   \
        return &(lvalue);                                                                                    \
    }

// Table entries: a key, its target, its fallback and its accepted range.
#define PREF_I32(key, lv, fb, lo, hi)                                                                        \
    PrefKey {                                                                                                \
        key, PrefParse::Int32, PREF_AT(int32_t, lv), fb, lo, hi                                              \
    }
#define PREF_I16(key, lv, fb, lo, hi)                                                                        \
    PrefKey {                                                                                                \
        key, PrefParse::Int16, PREF_AT(int16_t, lv), fb, lo, hi                                              \
    }
#define PREF_BYTE(key, lv, fb, lo, hi)                                                                       \
    PrefKey {                                                                                                \
        key, PrefParse::Byte, PREF_AT(uint8_t, lv), fb, lo, hi                                               \
    }
#define PREF_F32(key, lv, fb, lo, hi)                                                                        \
    PrefKey {                                                                                                \
        key, PrefParse::Float, PREF_AT(float, lv), fb, lo, hi                                                \
    }
// A step or scale the program divides by: 0 is refused as well.
#define PREF_STEP(key, lv, fb, lo, hi)                                                                       \
    PrefKey {                                                                                                \
        key, PrefParse::Float, PREF_AT(float, lv), fb, lo, hi, true                                          \
    }
#define PREF_PATH(key, lv, fb)                                                                               \
    PrefKey {                                                                                                \
        key, PrefParse::Path, PREF_AT(char[sizeof(lv)], lv), fb, 0, 0, false, 1, 0, sizeof(lv)               \
    }
#define PREF_TEXT(key, lv, fb)                                                                               \
    PrefKey {                                                                                                \
        key, PrefParse::Text, PREF_AT(char[sizeof(lv)], lv), fb, 0, 0, false, 1, 0, sizeof(lv)               \
    }
// A tab list of count floats from lv on, stride bytes apart.
#define PREF_LIST(key, lv, count, stride, fb, lo, hi)                                                        \
    PrefKey {                                                                                                \
        key, PrefParse::Float, PREF_AT(float, lv), fb, lo, hi, false, count, stride                          \
    }
