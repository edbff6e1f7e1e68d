// The table of element kinds: one entry per kind with a table, built from the tables' own
// declarations so that a record's size or field can never disagree with its table.
#include "elementi/elemkinds.h"

#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"

#include <array>
#include <type_traits>

namespace {

template <class T> int32_t heldRecords(const ElementTable<T> &t) {
    return t.Records();
}
template <class T, std::size_t N> int32_t heldRecords(const std::array<T, N> &) {
    return static_cast<int32_t>(N);
}

template <auto &table> int32_t recordsOf() {
    return heldRecords(table);
}

// Element i's field, for the tables (growable or fixed) indexed from 1.
template <auto &table, auto field> auto *fieldOf(int32_t i) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(table)>, std::remove_cvref_t<decltype(Camr)>>)
        return &(table[static_cast<std::size_t>(i)].*field);
    else
        return &(table[i].*field);
}

template <auto &table> using RecordOf = std::remove_cvref_t<decltype(table[0])>;

// A kind with a region but no layer of its own (holes follow their face, groups their members).
template <auto &table>
constexpr ElementKindInfo regionOnly(ElementKind kind, const char *name, const int32_t *count) {
    using R = RecordOf<table>;
    return {kind, name, count, sizeof(R), &recordsOf<table>, &fieldOf<table, &R::rgn>, nullptr, nullptr};
}

// A kind that lies on a layer and is shown or hidden with it.
template <auto &table>
constexpr ElementKindInfo onLayer(ElementKind kind, const char *name, const int32_t *count) {
    using R = RecordOf<table>;
    return {kind,
            name,
            count,
            sizeof(R),
            &recordsOf<table>,
            &fieldOf<table, &R::rgn>,
            &fieldOf<table, &R::layer>,
            &fieldOf<table, &R::vis>};
}

// The same kind owning a run of mini-faces, first..last.
template <auto &table, auto first, auto last> constexpr ElementKindInfo withMiniRun(ElementKindInfo info) {
    info.miniFirst = &fieldOf<table, first>;
    info.miniLast = &fieldOf<table, last>;
    return info;
}

constexpr std::array<ElementKindInfo, 8> kKinds = {
    onLayer<Face>(kKindFace, "Face", &NFace),
    regionOnly<Hole>(kKindHole, "Hole", &NHole),
    withMiniRun<Sorg, &SORG::Bmini, &SORG::Bmend>(onLayer<Sorg>(kKindSorg, "Sorg", &NSorg)),
    withMiniRun<Objt, &OBJT::mini, &OBJT::mend>(onLayer<Objt>(kKindObjt, "Objt", &NObjt)),
    onLayer<Lin_>(kKindLine, "Lin_", &NLin_),
    onLayer<Plin>(kKindPlin, "Plin", &NPlin),
    regionOnly<Grup>(kKindGrup, "Grup", &NGrup),
    onLayer<Camr>(kKindCamr, "Camr", &NCamr),
};

} // namespace

std::span<const ElementKindInfo> ElementKinds() {
    return kKinds;
}

const ElementKindInfo *ElementKindOf(int32_t kind) {
    for (const ElementKindInfo &k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}
