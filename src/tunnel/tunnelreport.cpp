// The tunnel report as plain text or RTF paragraphs (see tunnelreport.h).
#include "tunnel/tunnelreport.h"

#include "calc/site.h"
#include "photometry/catalogue.h"
#include "platform/clipboard.h"
#include "platform/localized.h"
#include "report/reportsettings.h"
#include "report/rtf.h"
#include "shell/globals.h"
#include "support/colour.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Paragraph style slots of the report's style table.
constexpr int kSlotHeading2 = 2;
constexpr int kSlotNormal = 15;
// Slot 20 carries the two-column lists of label, tab and value; slot 21 carries the ten-column
// table of sections at the end of layout. The numbers go straight to FSWriteSTYLE, so they must
// agree with the report's style table.
constexpr int kSlotTunnel1 = 20;
constexpr int kSlotTunnel2 = 21;

// Luminaire rows the report lists.
constexpr int kReportRows = 9;

// ---- Popup items (their keys, the Italian texts) ----

constexpr const char *kTunnelTypes[] = {"Galleria a volta", "Galleria rettangolare"};
// The position of a text in these arrays is the value stored in TunnelDef, so reordering or
// inserting an entry changes what existing tunnels print. The texts are also the keys handed to
// TunnelReport_Text for translation.
constexpr const char *kRoadConditions[] = {"Asciutta", "Bagnata"};
// Grid standards by their number; 0 is the square grid of no standard.
constexpr const char *kStandards[] = {"Nessuna (griglia quadrata)", "Cinque punti per corsia",
                                      "Tre punti per corsia", "Tre punti per corsia, passo lungo"};
constexpr const char *kDirectionItems[] = {"Nord", "Est-Ovest", "Sud"};
constexpr const char *kVisibilityItems[] = {"Buona", "Discreta", "Scarsa", "Molto scarsa"};
constexpr const char *kLightingSystemItems[] = {"Flusso concorde", "Simmetrico", "Controflusso"};
// The sector kinds of the veiling-luminance diagram, in the order of TinLum's columns.
constexpr const char *kSectorKindNames[kSectorKinds] = {"Cielo",          "Strada",       "Rocce", "Edifici",
                                                        "Neve verticale", "Manto nevoso", "Prati"};

// Item texts of numbered popups run to this number.
constexpr int kMaxNumberedItem = 100;
// A popup value that names no item.
constexpr const char *kNoItem = "-";

// The array is taken by reference so that its length N is deduced and the bounds check follows the
// table when entries are added. For kRoadConditions, index 1 gives the text of "Bagnata", while -1
// or 2 gives "-".
template <std::size_t N> std::string item(const char *const (&items)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? TunnelReport_Text(items[index]) : kNoItem;
}

// Both bounds are inclusive. With lo 1 and hi 100 a value of 100 prints "100", while 0 and 101
// print "-".
std::string numberedItem(int value, int lo, int hi) {
    return value >= lo && value <= hi ? std::to_string(value) : kNoItem;
}

// "%.Nf" with a point, or with a comma when the locale's decimal separator is one (rows marked
// comma).
std::string fixedComma(double v, int decimals) {
    std::string s = FormatFixed(v, decimals);
    // Only a comma separator triggers the replacement; with any other decimalPoint the point
    // stays. With a comma, 12.5 at one decimal becomes "12,5".
    if (decimalPoint == ',') std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The city of the places file that placeIndex names (city i at index i + 2), UTF-8; empty when
// none is chosen or the file does not have it.
std::string placeCity(int16_t placeIndex) {
    // City i of the places file is its record i + 1; the names list starts at record 2.
    if (placeIndex < 3) return {};
    std::vector<std::string> names;
    // A places file that cannot be read counts as no city, so the latitude row is still printed,
    // just without a name in its label.
    if (!ReadPlaceNames(&names)) return {};
    // The guard above keeps this subtraction from going negative: index 3 is the first entry,
    // names[0], and index 5 is names[2]. An index past the end of the list falls to the empty
    // string below.
    const std::size_t k = static_cast<std::size_t>(placeIndex - 3);
    return k < names.size() ? MacRomanToUtf8(names[k]) : std::string();
}

// ---- The text being written ----

class Writer {
public:
    // The writer keeps a reference and only appends, so the string must outlive it and must be
    // emptied beforehand, as Tunnel_Copy does. The rtf flag is fixed here and decides the form of
    // every later call.
    Writer(std::string &out, bool rtf) : t_(out), rtf_(rtf) {}

    // A label or key text (UTF-8): RTF escapes it; plain text takes it in the 8-bit encoding, the
    // superscript two (which that encoding lacks) written as a 2.
    void text(const std::string &utf8) {
        if (rtf_) {
            RTFAppendText(t_, utf8, true);
            return;
        }
        std::string s = utf8;
        // The two UTF-8 bytes of the superscript are replaced by one plain digit before the
        // conversion, so "cd/m²" comes out as "cd/m2". Each pass removes one occurrence, which is
        // why searching again from the start ends.
        for (std::size_t p; (p = s.find("\xC2\xB2")) != std::string::npos;)
            s.replace(p, 2, "2");
        t_ += Utf8ToMacRoman(s);
    }
    // 8-bit text of the records (model names) and numbers.
    void mac(std::string_view s) {
        // The input is taken as Mac Roman, not UTF-8. Plain text is in that encoding already and
        // takes the bytes unchanged; RTF needs them converted and escaped. UTF-8 with accents
        // belongs in text() instead.
        if (rtf_)
            RTFAppendMacRoman(t_, s, true);
        else
            t_ += s;
    }
    void key(const char *k) { text(TunnelReport_Text(k)); }
    void tab() { FSWriteTAB(t_, rtf_); }
    void nl() { FSWriteCR(t_, rtf_); }
    // An extra line end for plain text only; RTF gets nothing from it. It is used beside nl()
    // around headings, where the plain form has no paragraph style to set them apart.
    void cr() {
        if (!rtf_) t_ += '\r';
    }
    void para(int slot) { FSWriteSTYLE(t_, slot, rtf_); }
    void underline() { FSWriteUNDERLINE(t_, rtf_); }
    void bold() { FSWriteBOLD(t_, rtf_); }
    void close() { FSWriteFORMAToff(t_, rtf_); }
    bool rtf() const { return rtf_; }

    // label TAB value NL.
    void row(const std::string &label, const std::string &value) {
        text(label);
        tab();
        mac(value);
        nl();
    }

private:
    std::string &t_;
    bool rtf_;
};

// With the option set, the whole heading hierarchy moves down one level: the title goes from slot
// 2 to 3 and the section heads from 3 to 4. Headings must all pass through here to keep their
// relative levels.
int headingSlot(int level) {
    return FilterExpo[kExpoLowerHeadings] ? level + 1 : level;
}

void sectionHead(Writer &w, const char *key) {
    w.para(headingSlot(3));
    w.key(key);
    w.nl();
}

void geometry(Writer &w, const TunnelDef &t) {
    sectionHead(w, "GEOMETRIA");
    w.para(kSlotTunnel1);
    w.row(TunnelReport_Text("Tipo di galleria"), item(kTunnelTypes, t.tunnelType));
    w.row(TunnelReport_Text("Lunghezza totale della galleria [m]"), TunnelReport_TF2(t.length));
    w.row(TunnelReport_Text("Numero delle corsie"), std::to_string(t.lanes));
    const struct {
        const char *key;
        float value;
    } widths[] = {
        {"Larghezza delle corsie [m]", t.laneWidth},
        {"Larghezza corsia emergenza sx [m]", t.emergencyLeft},
        {"Larghezza corsia emergenza dx [m]", t.emergencyRight},
        {"Larghezza marciapiede sx [m]", t.walkLeft},
        {"Larghezza marciapiede dx [m]", t.walkRight},
        {"Larghezza totale [m]", t.width},
        {"Altezza zona imbiancata [m]", t.whiteWallHeight},
        {"Altezza totale [m]", t.height},
    };
    // The rows appear in the order of the table above, so a further dimension in metres needs only
    // an entry there.
    for (const auto &r : widths)
        w.row(TunnelReport_Text(r.key), TunnelReport_TF2(r.value));
    w.row(TunnelReport_Text("Coefficiente di rinvio della volta"),
          FormatFixed(TunnelReport_Reflectance(t.vaultColour), 0) + "%");
    w.row(TunnelReport_Text("Coefficiente di rinvio delle pareti"),
          FormatFixed(TunnelReport_Reflectance(t.wallColour), 0) + "%");
    w.nl();
}

// Guards the use of direction as the first index of TinLum. The value comes from the tunnel's data
// and is not assumed to be in range.
bool directionValid(const TunnelDef &t) {
    return t.direction >= 0 && t.direction < kDirections;
}

void entrance(Writer &w, const TunnelDef &t) {
    w.para(headingSlot(3));
    w.key("INGRESSO");
    w.cr();
    w.nl();
    w.para(kSlotTunnel1);
    w.underline();
    w.key("Contenuto settore");
    w.tab();
    w.mac("klm/m2");
    w.nl();
    w.close();
    for (int k = 0; k < kSectorKinds; ++k) {
        w.key(kSectorKindNames[k]);
        w.tab();
        // Without a valid direction there is no row of TinLum to read, so the kinds are still
        // listed but each with "-" for its value.
        w.mac(directionValid(t) ? FormatFixed(TinLum[t.direction][k], 0) : kNoItem);
        w.nl();
    }
    w.key("*-Non assegnato");
    w.tab();
    w.mac("-");
    w.nl();
    w.nl();
    w.para(kSlotNormal);
    w.bold();
    w.key("Diagramma di Adrian");
    w.cr();
    w.close();
    w.nl();
    // One text line per sector and one tabbed column per ring, so the second index of adrian runs
    // across the line. The cells hold the initials of the kinds listed just above, which therefore
    // serve as the legend.
    for (int s = 0; s < kAdrianSectors; ++s) {
        for (int r = 0; r < kAdrianRings; ++r) {
            const int16_t code = t.adrian[s][r];
            if (code >= 0 && code < kSectorKinds) {
                // The first character of the kind's name (UTF-8 kept whole).
                const std::string name = TunnelReport_Text(kSectorKindNames[code]);
                // A character may take several bytes in UTF-8, and those after the first have the
                // top bits 10. The loop takes them along: "É" is the bytes C3 89, so n ends at 2
                // rather than cutting the character in half. An empty translation leaves n at 0.
                std::size_t n = name.empty() ? 0 : 1;
                while (n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
                    ++n;
                w.text(name.substr(0, n));
            } else {
                w.mac("*"); // not assigned (a code outside the kinds counts as not assigned)
            }
            w.tab();
        }
        w.nl();
    }
    w.nl();
}

// The order of this array is the order of the printed rows. A row added to the enumeration appears
// in the report only once it is listed here or in kLuminanceRows and has a case in
// TunnelReport_Row.
constexpr TunnelRow kParameterRows[] = {
    TunnelRow::RoadCondition,
    TunnelRow::Pavement,
    TunnelRow::Q0,
    TunnelRow::Gradient,
    TunnelRow::Speed,
    TunnelRow::StoppingDistance,
    TunnelRow::TransitionLength,
    TunnelRow::UoRequired,
    TunnelRow::UlRequired,
    TunnelRow::Standard,
    TunnelRow::MinSpacing,
    TunnelRow::StepCount,
    TunnelRow::ThresholdSteps,
    TunnelRow::TransitionExponent,
    TunnelRow::FirstStepExponent,
    TunnelRow::Direction,
    TunnelRow::Visibility,
    TunnelRow::Place,
    TunnelRow::LightingSystem,
    TunnelRow::Qc,
};
constexpr TunnelRow kLuminanceRows[] = {TunnelRow::Lws, TunnelRow::Latm,   TunnelRow::Lv,  TunnelRow::Lth,
                                        TunnelRow::Lin, TunnelRow::LtrEnd, TunnelRow::Lseq};

template <std::size_t N>
void rowSection(Writer &w, const TunnelDef &t, const char *key, const TunnelRow (&rows)[N]) {
    sectionHead(w, key);
    w.para(kSlotTunnel1);
    for (TunnelRow r : rows) {
        const TunnelRowText row = TunnelReport_Row(t, r);
        // Label and value both go through text() because TunnelReport_Row returns UTF-8: popup
        // texts may hold accents, and the label of the place row may hold a city name.
        w.text(row.label);
        w.tab();
        w.text(row.value);
        w.nl();
    }
    w.nl();
}

// rec is working storage for one luminaire at a time. It must already be initialised, and it stays
// the caller's to flush; Tunnel_Copy does both.
void layout(Writer &w, const TunnelDef &t, const TunnelSorgLoader &load, SORG &rec) {
    sectionHead(w, "LAYOUT");
    w.para(kSlotNormal);
    w.bold();
    w.key("Posizione degli apparecchi [m]");
    w.close();
    w.nl();
    w.underline();
    w.key("Fila");
    // The headings count from 1 while the Y and Z loops below index from 0; all three run over
    // kReportRows so that the columns line up.
    for (int i = 1; i <= kReportRows; ++i) {
        w.tab();
        w.mac(std::to_string(i));
    }
    w.tab();
    w.close();
    w.nl();
    w.mac("Y");
    for (int i = 0; i < kReportRows; ++i) {
        w.tab();
        w.mac(TunnelReport_TF2(t.rows[i].y));
    }
    w.nl();
    w.mac("Z");
    for (int i = 0; i < kReportRows; ++i) {
        w.tab();
        w.mac(TunnelReport_TF2(t.rows[i].z));
    }
    w.nl();
    w.para(kSlotTunnel1);
    w.key("Disposizione permanente");
    w.tab();
    // Only the value 1 means the staggered layout; any other value prints as facing luminaires.
    w.key(t.permanentLayout == 1 ? "in quinconce" : "affacciati");
    w.nl();
    w.key("Manutenzione apparecchi");
    w.tab();
    w.mac(FormatFixed(100.0 * t.maintenance, 1) + "%");
    w.nl();
    w.key("Offset X dei rinforzi");
    w.tab();
    w.mac(fixedComma(t.reinfOffsetX, 2) + "m");
    w.nl();

    TunnelLetters letters{};
    FillUniqueSorgOf(t, letters);
    const int last = TunnelReportLastSection(t);
    for (int s = 0; s <= last; ++s) {
        // An entry above 64 is a letter, which marks the first section using a luminaire; a lower
        // one is the index of an earlier section with the same luminaire. Skipping the latter
        // lists each luminaire once, however many sections share it.
        if (static_cast<unsigned char>(letters[s][0]) <= 64) continue;
        // A luminaire that cannot be loaded loses its line here but keeps its letter, which still
        // appears in the table of sections below.
        if (!TunnelReport_LoadSorg(s, load, &rec)) continue;
        w.key("Apparecchi istallati tipo");
        w.mac(" ");
        w.mac(std::string(1, letters[s][0]));
        w.tab();
        // The model name may fill its field without a closing zero, so the length is bounded by
        // the size of the field.
        w.mac(std::string_view(rec.model, strnlen(rec.model, sizeof rec.model)));
        w.nl();
    }
    w.nl();

    w.para(kSlotTunnel2);
    w.underline();
    // These headings and the loop over the sections below must keep the same ten columns in the
    // same order, as nothing else ties them together.
    const char *header[] = {"Sezione", "Lungh.",  "Apparecchio", "File usate", "Azimut",
                            "Passo X", "L.grad.", "L.calc.",     "Unif.O",     "Unif.L"};
    for (std::size_t k = 0; k < std::size(header); ++k) {
        if (k) w.tab();
        w.key(header[k]);
    }
    w.close();
    w.nl();
    for (int s = 0; s <= last; ++s) {
        const TunnelStep &st = t.steps[s];
        if (s == 0) {
            w.key("Perman.");
        } else {
            w.key("Rinf.");
            // The space pads one-digit numbers to the width of two-digit ones: "Rinf. 3" above
            // "Rinf.12".
            w.mac((s < 10 ? " " : "") + std::to_string(s));
        }
        w.tab();
        w.mac(TunnelReport_TF2(st.xEnd));
        w.tab();
        w.mac(std::string(1, TunnelSectionLetter(letters, s)));
        w.tab();
        w.mac(TunnelReport_RowsUsed(st));
        // The values are converted to double so that the braced list has a single element type,
        // and share one format with one decimal.
        for (const double v : {double(st.azimuth), double(st.spacing), double(st.lReq), double(st.lCalc)}) {
            w.tab();
            w.mac(fixedComma(v, 1));
        }
        w.tab();
        // The uniformities are stored as fractions, so 0.42 prints as 42.0%, or 42,0% where the
        // decimal separator is a comma.
        w.mac(fixedComma(100.0 * st.uo, 1) + "%");
        w.tab();
        w.mac(fixedComma(100.0 * st.ul, 1) + "%");
        w.nl();
    }
}

} // namespace

std::string TunnelReport_Text(const char *key) {
    return platform::localizedString(key);
}

std::string TunnelReport_TF2(float v) {
    // Infinities and NaN print as "-", the same mark as a popup value without an item, and do not
    // reach the formatter.
    if (!std::isfinite(v)) return kNoItem;
    char buf[kThousandsFormatSize];
    return ThousandsFormat(v, buf, thousandSeparator, decimalPoint, sizeof buf);
}

std::string TunnelReport_TF0(float v) {
    if (!std::isfinite(v)) return kNoItem;
    char buf[kThousandsFormatSize];
    // Differs from TunnelReport_TF2 only in passing a zero character in place of the decimal
    // separator.
    return ThousandsFormat(v, buf, thousandSeparator, '\0', sizeof buf);
}

double TunnelReport_Reflectance(const CGDC &c) {
    return static_cast<double>(multLum) * 100.0 * CGDCLuminance(c.r, c.g, c.b) + 0.5;
}

std::string TunnelReport_RowsUsed(const TunnelStep &s) {
    std::string out;
    // Row numbers are printed from 1, each followed by a comma and a space, and the last separator
    // is cut off afterwards. Rows 0 and 2 on give "1, 3, " and then "1, 3". With no row on the
    // string stays empty, and the check keeps the cut from taking the size below zero.
    for (int j = 0; j < kReportRows; ++j)
        if (s.rowOn[j] != 0) out += std::to_string(j + 1) + ", ";
    if (!out.empty()) out.resize(out.size() - 2);
    return out;
}

// Builds one label and value pair in UTF-8, independent of RTF or plain text, which the writer
// settles later. Values that are fractions in TunnelDef, the gradient and the two required
// uniformities, are multiplied by 100 for their percent labels.
TunnelRowText TunnelReport_Row(const TunnelDef &t, TunnelRow row) {
    const auto text = [](const char *key, std::string value) {
        return TunnelRowText{TunnelReport_Text(key), std::move(value)};
    };
    switch (row) {
    case TunnelRow::RoadCondition:
        return text("Condizioni del manto stradale", item(kRoadConditions, t.roadCondition));
    case TunnelRow::Pavement:
        return text("Pavimentazione",
                    t.pavement >= 0 && t.pavement < kPavements
                        ? TunnelReport_Text("Tabella di riflessione") + " " + std::to_string(t.pavement + 1)
                        : kNoItem);
    case TunnelRow::Q0:
        return text("Coefficiente medio di luminanza q0", TunnelReport_TF2(t.q0));
    case TunnelRow::Gradient:
        return text("Pendenza [%]", TunnelReport_TF0(100.0f * t.gradient));
    case TunnelRow::Speed:
        return text("Velocità di progetto [km/h]", TunnelReport_TF0(t.speed));
    case TunnelRow::StoppingDistance:
        return text("Distanza di arresto [m]", TunnelReport_TF0(t.stoppingDistance));
    case TunnelRow::TransitionLength:
        return text("Lunghezza zona di transizione [m]", TunnelReport_TF2(t.transitionLength));
    case TunnelRow::UoRequired:
        return text("Uniformità generale richiesta Uo [%]", TunnelReport_TF0(100.0f * t.uoRequired));
    case TunnelRow::UlRequired:
        return text("Uniformità longitudinale richiesta Ul [%]", TunnelReport_TF0(100.0f * t.ulRequired));
    case TunnelRow::Standard:
        return text("Norma", item(kStandards, t.standard));
    case TunnelRow::MinSpacing:
        return text("Passo minimo dei rinforzi [m]", TunnelReport_TF2(t.minSpacing));
    case TunnelRow::StepCount:
        // Zero reinforcements is outside the range and prints as "-", unlike the threshold count
        // below, for which 0 is a valid number.
        return text("Numero di rinforzi", numberedItem(t.stepCount, 1, kTunnelSteps - 1));
    case TunnelRow::ThresholdSteps:
        return text("Rinforzi nella zona di soglia", numberedItem(t.thresholdSteps, 0, kTunnelSteps - 2));
    case TunnelRow::TransitionExponent: {
        const float a = t.transitionExponent;
        // The exponent is a float shown as a whole popup item: 2.7 is cut to 2, and 0.5 to 0,
        // which prints "-". The test comes before the cast because converting a NaN or a float too
        // large for int is undefined; such values become -1 and also print "-".
        const int whole = std::isfinite(a) && std::fabs(a) < 1e6f ? static_cast<int>(a) : -1;
        return text("Esponente della zona di transizione", numberedItem(whole, 1, kMaxNumberedItem));
    }
    case TunnelRow::FirstStepExponent:
        return text("Esponente del primo rinforzo", TunnelReport_TF2(t.firstStepExponent));
    case TunnelRow::Direction:
        return text("Direzione di marcia", item(kDirectionItems, t.direction));
    case TunnelRow::Visibility:
        return text("Visibilità", item(kVisibilityItems, t.visibility));
    case TunnelRow::Place: {
        TunnelRowText r = text("Latitudine [°]", TunnelReport_TF2(t.latitude));
        const std::string city = placeCity(t.placeIndex);
        // The city goes into the label, not the value, giving for example "Latitudine [°] (Roma)"
        // with the latitude itself beside it.
        if (!city.empty()) r.label += " (" + city + ")";
        return r;
    }
    case TunnelRow::LightingSystem:
        return text("Sistema di illuminazione", item(kLightingSystemItems, t.lightingSystem));
    case TunnelRow::Qc:
        return text("Coefficiente di contrasto qc [cd/m²/lx]", TunnelReport_TF2(t.qc));
    case TunnelRow::Lws:
        return text("Luminanza di velo del parabrezza Lws [cd/m²]", TunnelReport_TF2(t.lws));
    case TunnelRow::Latm:
        return text("Luminanza di velo atmosferica Latm [cd/m²]", TunnelReport_TF2(t.latm));
    case TunnelRow::Lv:
        return text("Luminanza di velo Lv [cd/m2]", TunnelReport_TF2(t.lv));
    case TunnelRow::Lth:
        return text("Luminanza di soglia Lth [cd/m²]", TunnelReport_TF2(t.lth));
    case TunnelRow::Lin:
        return text("Luminanza interna Lin [cd/m²]", TunnelReport_TF0(t.lin));
    case TunnelRow::LtrEnd:
        return text("Luminanza di fine transizione [cd/m²]", TunnelReport_TF0(t.ltrEnd));
    case TunnelRow::Lseq:
        return text("Luminanza equivalente di velo Lseq [cd/m²]", TunnelReport_TF2(t.lseq));
    }
    // Reached only by a value that matches no case; it yields an empty label and value.
    return {};
}

int TunnelReportLastSection(const TunnelDef &t) {
    // Section 0 is the permanent lighting and the reinforcements follow from 1, so their count is
    // also the index of the last section. The clamp keeps loops up to and including this index
    // inside steps even when the stored count is negative or too large.
    return std::clamp<int>(t.stepCount, 0, kTunnelSteps - 1);
}

// Gives every section up to the last either its own letter or the index of the first section with
// the same luminaire. With sections 0 and 2 alike and 1 different, the first characters are 'A',
// 'B' and the number 0. Entries past the last section are not written, so a caller that reads them
// must clear the table first, as layout does.
void FillUniqueSorgOf(const TunnelDef &t, TunnelLetters table) {
    const int last = TunnelReportLastSection(t);
    table[0][0] = 'A';
    table[0][1] = 0;
    char next = 'B';
    for (int s = 1; s <= last; ++s) {
        const TunnelStep &a = t.steps[s];
        int match = -1;
        // The search starts from section 0 and stops at the first match. The earliest of several
        // equal sections has no match before it and so holds a letter, which means a stored index
        // leads to a letter in one step, never to another index.
        for (int k = 0; k < s && match < 0; ++k) {
            const TunnelStep &b = t.steps[k];
            // A luminaire is identified by its catalogue and its row in it together. The
            // comparison is bounded by the field, which may lack a closing zero.
            if (a.row == b.row && std::strncmp(a.catalogue, b.catalogue, sizeof a.catalogue) == 0) match = k;
        }
        // Indices and letters share one character and are told apart by the limit of 64, so
        // section indices must stay at or below it. The letter advances only when a new luminaire
        // is found.
        table[s][0] = match >= 0 ? static_cast<char>(match) : next++;
        table[s][1] = 0;
    }
}

void FillUniqueSorg(TunnelLetters table) {
    FillUniqueSorgOf(TDEF, table);
}

char TunnelSectionLetter(const TunnelLetters table, int s) {
    if (s < 0 || s >= kTunnelSteps) return '?';
    // Read as unsigned because plain char may be signed, which would turn codes above 127 negative
    // and fail the comparison with 64.
    const unsigned char c = static_cast<unsigned char>(table[s][0]);
    if (c > 64) return static_cast<char>(c);
    // A reference has to point to an earlier section; one to itself or a later section gives '?'.
    // For section 2 holding the number 0, the letter is taken from entry 0, 'A'.
    if (c >= s) return '?';
    const unsigned char ref = static_cast<unsigned char>(table[c][0]);
    return ref > 64 ? static_cast<char>(ref) : '?';
}

bool TunnelReport_LoadSorg(int s, const TunnelSorgLoader &load, SORG *into) {
    if (s < 0 || s >= kTunnelSteps) return false;
    // A loader supplied by the caller replaces the catalogue altogether: its result is returned as
    // it is, and the checks on catalogue name and row below are not applied.
    if (load) return load(s, into);
    const TunnelStep &st = TDEF.steps[s];
    const std::string catalogue(st.catalogue, strnlen(st.catalogue, sizeof st.catalogue));
    if (catalogue.empty() || st.row < 1) return false;
    // Rows are stored from 1 and Sorg_Load is given them from 0, so row 1 asks for 0. A stored row
    // below 1 means no luminaire and was turned away above.
    return Sorg_Load(catalogue.c_str(), st.row - 1, into) == noErr;
}

int32_t Tunnel_Copy(int16_t rtf, std::string *text, uint32_t *length) {
    // The empty loader makes TunnelReport_LoadSorg read the luminaires from the catalogues named
    // in TDEF.
    return Tunnel_Copy(rtf, text, length, TunnelSorgLoader{});
}

int32_t Tunnel_Copy(int16_t rtf, std::string *text, uint32_t *length, const TunnelSorgLoader &load) {
    text->clear();
    *length = 0;
    SORG rec{};
    // Done before the try block, so a failure here returns with nothing to flush; from this point
    // on both ways out flush rec.
    if (Sorg_Init(&rec) == 0) return kTunnelReportNoMemory;
    try {
        if (rtf != 0) RTFfragmentsInit();
        Writer w(*text, rtf != 0);
        const TunnelDef &t = TDEF;
        w.para(headingSlot(kSlotHeading2));
        // The title in the report's language inside the project report, in the program's own
        // language (that of the labels) on the clipboard and in the text file.
        w.text(ReportLanguageString("Expo", rtf != 0 ? expLanguage : ProgramReportLanguage(), 100));
        w.nl();
        geometry(w, t);
        entrance(w, t);
        rowSection(w, t, "PARAMETRI", kParameterRows);
        rowSection(w, t, "LUMINANZE", kLuminanceRows);
        layout(w, t, load, rec);
        if (w.rtf()) {
            w.para(kSlotNormal);
            w.nl();
        }
    } catch (const std::bad_alloc &) {
        // Memory may run out with the report half written. The text is cleared so that the caller
        // gets no partial report, and the length is still the 0 set at the start, since it is
        // written only on success.
        Sorg_Flush(&rec);
        text->clear();
        return kTunnelReportNoMemory;
    }
    Sorg_Flush(&rec);
    *length = static_cast<uint32_t>(std::min<std::size_t>(text->size(), UINT32_MAX));
    return 0;
}

int32_t Tunnel_CopyUtf8(std::string *utf8, const TunnelSorgLoader &load) {
    std::string text;
    uint32_t length = 0;
    // Asks for the plain form, whose Mac Roman text and carriage returns are turned into UTF-8 and
    // line feeds below. On failure the output is emptied and the status passed on unchanged.
    const int32_t status = Tunnel_Copy(0, &text, &length, load);
    if (status != 0) {
        utf8->clear();
        return status;
    }
    *utf8 = MacRomanToUtf8(text);
    std::replace(utf8->begin(), utf8->end(), '\r', '\n');
    return 0;
}

int32_t Tunnel_CopyToClipboard() {
    std::string utf8;
    const int32_t status = Tunnel_CopyUtf8(&utf8);
    if (status != 0) return status;
    // A refused clipboard gives 1; a failure to build the report has already returned its own
    // status, leaving the clipboard untouched.
    return platform::setClipboardText(utf8) ? 0 : 1;
}
