// The report options dialog (window "export"; see exportdlg.h). The list's quantity of a product
// row is edited in the field 'qnty' 40 for the row selected in the list, applied by the button
// with command 'qnty'.
#include "report/exportdlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/worldpoints.h"
#include "elementi/sources.h"
#include "persist/servfiles.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "report/pricefiles.h"
#include "report/reportsettings.h"
#include "results/modemap.h"
#include "shell/document.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

constexpr const char *kWindow = "export";
const ControlID kLanguage = controlID("lang", 3);
const ControlID kList = controlID("list", 26);
const ControlID kAgent = controlID("agnt", 28);
const ControlID kCustomer = controlID("cust", 29);
const ControlID kReference = controlID("refr", 31);
const ControlID kTemplateName = controlID("rtff", 35);
const ControlID kProductName = controlID("prdf", 37);
const ControlID kQuantity = controlID("qnty", 40);
ControlID box(int i) {
    return controlID("expd", 4 + i);
}

// Rows of the product file read at most; entry 511 of ComputoAltri holds the count in use.
constexpr int32_t kMaxProductRows = kComputoSize - 1;

// The product slot table: a pattern matched without regard to case inside a luminaire's model
// name or a product row's text, and its counter in FariAttaComp. Slots 4 and 11 count the cable
// attachments of the main and of the small cable system.
struct ProductSlot {
    int32_t slot;
    const char *pattern;
};
constexpr ProductSlot kSlots[] = {
    {0, "20W 10"},      {1, "20W 24"},      {2, "35W 10"},     {3, "35W 24"},     {5, "50W 10"},
    {6, "50W 24"},      {7, "50W 36"},      {8, "20W 10 ALU"}, {9, "20W 24 ALU"}, {10, "35W 10 ALU"},
    {12, "35W 24 ALU"}, {13, "50W 36 ALU"}, {14, "101"},       {15, "102"},       {16, "103"},
    {17, "104"},        {18, "105"},        {19, "106"},       {20, "107"},       {21, "108"},
    {22, "109"},        {23, "110"},        {24, "111"},       {25, "112"},       {26, "113"},
    {27, "114"},        {28, "115"},        {29, "116"},       {30, "117"},       {31, "118"},
    {32, "119"},        {33, "120"},        {34, "121"},       {35, "122"},       {36, "123"},
    {37, "124"},        {38, "125"},        {39, "126"},       {40, "127"}};
constexpr int32_t kSlotMainAttachment = 4;
constexpr int32_t kSlotSmallAttachment = 11;
constexpr const char *kAttachmentText = "Vargo attachment";
constexpr const char *kSmallAttachmentText = "miniVargo attachment";
constexpr const char *kMaker = "MERU&TALS";

std::vector<std::string> productRows;

// The report languages the popup offers, item k being language offeredLanguages[k - 1]: those
// whose texts and templates ship. The interface file lists every language in language order.
std::vector<int32_t> offeredLanguages;

void offerShippedLanguages(WindowRef w) {
    const std::vector<std::string> all = platform::popupItems(w, kLanguage);
    offeredLanguages.clear();
    std::vector<std::string> items;
    for (const int32_t l : ReportLanguagesShipped()) {
        if (static_cast<std::size_t>(l) >= all.size()) continue;
        offeredLanguages.push_back(l);
        items.push_back(all[static_cast<std::size_t>(l)]);
    }
    platform::setPopupItems(w, kLanguage, items);
}

// The language of the popup's item; English when it names none.
int32_t languageOfItem(int32_t item) {
    return item >= 1 && item <= static_cast<int32_t>(offeredLanguages.size())
               ? offeredLanguages[static_cast<std::size_t>(item - 1)]
               : 0;
}

// The popup's item of a language; the first (English) when it is not offered.
int32_t itemOfLanguage(int32_t language) {
    const auto at = std::find(offeredLanguages.begin(), offeredLanguages.end(), language);
    return at == offeredLanguages.end() ? 1 : static_cast<int32_t>(at - offeredLanguages.begin()) + 1;
}

std::string lower(std::string s) {
    lowercase(s.data());
    return s;
}

bool contains(const std::string &text, const char *pattern) {
    return lower(text).find(lower(pattern)) != std::string::npos;
}

// The product slot of a product row's text: the last pattern that matches, the attachment texts
// in place of slot 4; -1 when none matches.
int32_t slotOfRow(const std::string &text) {
    int32_t slot = -1;
    for (const ProductSlot &p : kSlots)
        if (contains(text, p.pattern)) slot = p.slot;
    if (contains(text, kSmallAttachmentText))
        slot = kSlotSmallAttachment;
    else if (contains(text, kAttachmentText))
        slot = kSlotMainAttachment;
    return slot;
}

std::string lastComponent(const std::string &path) {
    const std::size_t at = path.find_last_of(":/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string prefValue(const char *key) {
    char v[kPrefValueSize] = "";
    GetPrefString(key, v);
    return MacRomanToUtf8(v);
}

void fillList(WindowRef w) {
    ListDB_name.assign(productRows.begin(), productRows.end());
    ListDB_items = static_cast<int32_t>(productRows.size());
    platform::setListData(
        w, kList, {platform::fourCharCode("name"), platform::fourCharCode("item")}, ListDB_items,
        [](int32_t item, uint32_t property, std::string *out) -> int32_t {
            if (item < 1 || item > ListDB_items) return -4979;
            if (property == platform::fourCharCode("name")) {
                *out = productRows[static_cast<std::size_t>(item - 1)];
                return 0;
            }
            if (property == platform::fourCharCode("item")) {
                *out = std::to_string(ComputoAltri[item - 1]);
                return 0;
            }
            return -4979;
        },
        [](WindowRef win, ControlID, int32_t item, platform::ListMessage) {
            if (item >= 1 && item <= ListDB_items)
                platform::setControlText(win, kQuantity, std::to_string(ComputoAltri[item - 1]));
        });
    // The second column holds the product's quantity, not a row number.
    platform::setListColumnTitles(
        w, kList,
        {platform::localizedString("ExpoProductColumn"), platform::localizedString("ExpoQuantityColumn")});
}

// A new template or product file: the preference emptied, the file asked for again, the old
// value back when the user cancels.
void chooseServiceFile(int32_t kind) {
    const char *key = ServFilePrefKey(kind);
    if (!key) return;
    char previous[kPrefValueSize] = "";
    GetPrefString(key, previous);
    SetPrefString(key, "");
    std::FILE *fork = nullptr;
    const OSErr status = OpenServFile(kind, &fork);
    if (fork) std::fclose(fork);
    if (status != noErr) SetPrefString(key, previous);
}

int32_t handler(WindowRef w, const platform::WindowEvent &e) {
    const uint32_t cmd = e.command;
    if (cmd == platform::kCommandOK) {
        expLanguage = languageOfItem(platform::controlValue(w, kLanguage));
        for (int i = 0; i <= kExpoRoadTables; ++i)
            FilterExpo[i] = platform::controlValue(w, box(i)) ? 1 : 0;
        for (auto [c, text] :
             {std::pair{kAgent, Agent}, std::pair{kCustomer, Customer}, std::pair{kReference, Reference}}) {
            char buf[255] = "";
            DlgGetText(w, c, buf, sizeof buf);
            std::memcpy(text, buf, sizeof buf);
            text[254] = 0;
        }
        if (FilterExpo[kExpoBill]) {
            for (int32_t k = kMaxProductRows - 1; k >= 0; --k)
                if (ComputoAltri[k] != 0) {
                    ComputoAltri[kComputoSize - 1] = k + 1;
                    break;
                }
        }
        DlgQuit(w, 1);
        return noErr;
    }
    if (cmd == platform::fourCharCode("lang")) {
        platform::setControlText(
            w, kTemplateName,
            ExportDlg_RTFtemplateNameGet(languageOfItem(platform::controlValue(w, kLanguage))));
    } else if (cmd == platform::fourCharCode("rtfm")) {
        const int32_t language = languageOfItem(platform::controlValue(w, kLanguage));
        chooseServiceFile(kServReportTemplate + language);
        platform::setControlText(w, kTemplateName, ExportDlg_RTFtemplateNameGet(language));
    } else if (cmd == platform::fourCharCode("prdb")) {
        chooseServiceFile(kServProducts);
        platform::setControlText(w, kProductName, lastComponent(prefValue("F_produ")));
        ExportDlg_CFstrBuild();
        fillList(w);
    } else if (cmd == platform::fourCharCode("sorg") || cmd == platform::fourCharCode("comp")) {
        platform::setControlEnabled(w, box(kExpoScreens), platform::controlValue(w, box(kExpoSorg)) != 0);
        platform::setControlEnabled(w, box(kExpoBillTable), platform::controlValue(w, box(kExpoBill)) != 0);
    } else if (cmd == platform::fourCharCode("qnty")) {
        const int32_t item = platform::listSelectedItem(w, kList);
        if (item >= 1 && item <= ListDB_items) {
            const std::string t = platform::controlText(w, kQuantity);
            int32_t v = 0;
            const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            if (r.ec != std::errc() || v < 0) {
                DlgRefuseField(w, kQuantity, true);
                return noErr;
            }
            ComputoAltri[item - 1] = v;
            fillList(w);
            platform::selectListItem(w, kList, item);
        }
    } else if (cmd == platform::fourCharCode("list")) {
        const int32_t item = platform::listSelectedItem(w, kList);
        if (item >= 1 && item <= ListDB_items)
            platform::setControlText(w, kQuantity, std::to_string(ComputoAltri[item - 1]));
    }
    return platform::eventNotHandledErr;
}

} // namespace

Rect ExportDlgR = kRectNeverPlaced;

void ExportDlg_AddBulb(int32_t mirrorMask, int32_t *counter) {
    *counter += 1 + (mirrorMask & 1 ? 1 : 0) + (mirrorMask & 2 ? 1 : 0) + ((mirrorMask & 3) == 3 ? 1 : 0);
}

void ExportDlg_CountProducts() {
    vargoOK = 0;
    std::fill(std::begin(FariAttaComp), std::end(FariAttaComp), 0);
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (!s.vis || !contains(std::string(s.CATname, strnlen(s.CATname, sizeof s.CATname)), kMaker))
            continue;
        const std::string model(s.model, strnlen(s.model, sizeof s.model));
        for (const ProductSlot &p : kSlots)
            if (contains(model, p.pattern)) ExportDlg_AddBulb(s.sym, &FariAttaComp[p.slot]);
        if (contains(model, "miniVargo"))
            vargoOK = 2;
        else if (contains(model, "Vargo"))
            vargoOK = 1;
    }
    int32_t perColour[256] = {};
    auto add = [&perColour](int32_t col) { ++perColour[static_cast<uint8_t>(col)]; };
    for (int32_t i = 1; i <= NLin_; ++i)
        if (Lin_[i].type == kLineTypeCable) add(Lin_[i].col);
    for (int32_t j = 1; j <= NPlin; ++j)
        if (Plin[j].type == kLineTypeCable) add(Plin[j].col);
    for (const int32_t n : perColour)
        if (n > 1) FariAttaComp[vargoOK == 1 ? kSlotMainAttachment : kSlotSmallAttachment] += n / 2;
}

void ExportDlg_CFstrBuild() {
    const PriceFile file = ReadServicePriceFile(kServProducts);
    if (!file.open) return;
    std::fill(std::begin(ComputoAltri), std::end(ComputoAltri), 0);
    productRows.clear();
    for (std::size_t k = 1;
         k < file.lines.size() && static_cast<int32_t>(productRows.size()) < kMaxProductRows; ++k) {
        const std::string text = file.lines[k].empty() ? std::string() : file.lines[k][0];
        const int32_t slot = slotOfRow(text);
        if (slot >= 0) ComputoAltri[productRows.size()] = FariAttaComp[slot];
        productRows.push_back(MacRomanToUtf8(text));
    }
    ListDB_active = 1;
}

const std::vector<std::string> &ExportDlg_ProductRows() {
    return productRows;
}

std::string ExportDlg_RTFtemplateNameGet(int32_t language) {
    const char *key = ServFilePrefKey(kServReportTemplate + std::clamp(language, 0, kReportLanguages - 1));
    return key ? lastComponent(prefValue(key)) : std::string();
}

namespace {

// The projects whose own sections have been proposed since the program started.
std::set<std::string> proposedProjects;

struct PlanBox {
    double x0 = std::numeric_limits<double>::max(), y0 = x0, z0 = x0;
    double x1 = -x0, y1 = -x0, z1 = -x0;
    void add(const Point3D &p) {
        x0 = std::min<double>(x0, p.x), y0 = std::min<double>(y0, p.y), z0 = std::min<double>(z0, p.z);
        x1 = std::max<double>(x1, p.x), y1 = std::max<double>(y1, p.y), z1 = std::max<double>(z1, p.z);
    }
};

PlanBox faceBox(const FACE &f) {
    PlanBox b;
    for (int k = 1; k <= std::min<int>(f.vertices[0], kFaceMaxVertices); ++k)
        b.add(WorldPointOrOrigin(f.vertices[k]));
    return b;
}

// A face lies this much higher than a road at least to count as the roof of a tunnel, cm.
constexpr double kTunnelRoofClearance = 200.0;

} // namespace

ReportProjectKind ExportDlg_ProjectKind() {
    std::vector<PlanBox> roads;
    for (int32_t i = 1; i <= NFace; ++i)
        if (IsRoadUse(Face[i].user) && Face[i].vertices[0] >= 3) roads.push_back(faceBox(Face[i]));
    if (roads.empty()) return ReportProjectKind::Other;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[i].type == kObjtBarrel) return ReportProjectKind::Tunnel;
    for (int32_t i = 1; i <= NFace; ++i) {
        if (IsRoadUse(Face[i].user) || Face[i].vertices[0] < 3) continue;
        const PlanBox b = faceBox(Face[i]);
        for (const PlanBox &r : roads)
            if (b.z0 >= r.z1 + kTunnelRoofClearance && b.x0 < r.x1 && r.x0 < b.x1 && b.y0 < r.y1 &&
                r.y0 < b.y1)
                return ReportProjectKind::Tunnel;
    }
    return ReportProjectKind::Road;
}

void ExportDlg_ProposeProjectSections() {
    const ReportProjectKind kind = ExportDlg_ProjectKind();
    if (kind == ReportProjectKind::Other) return;
    const std::string project = (OpnFileRef.empty() ? std::string(WindTitle()) : OpnFileRef) +
                                (kind == ReportProjectKind::Road ? "\troad" : "\ttunnel");
    if (!proposedProjects.insert(project).second) return;
    if (kind == ReportProjectKind::Road) {
        FilterExpo[kExpoRoadData] = 1;
        FilterExpo[kExpoRoadTables] = 1;
    } else {
        FilterExpo[kExpoTunnel] = 1;
    }
}

int32_t ExportDlg() {
    ExportDlg_ProposeProjectSections();
    ExportDlg_CountProducts();
    productRows.clear();
    ExportDlg_CFstrBuild();
    DialogSpec dialog;
    dialog.windowName = kWindow;
    dialog.remembered = &ExportDlgR;
    dialog.handler = handler;
    dialog.list = true;
    dialog.focus = kAgent;
    dialog.fill = [](WindowRef w) {
        fillList(w);
        for (int i = 0; i <= kExpoRoadTables; ++i)
            platform::setControlValue(w, box(i), FilterExpo[i] ? 1 : 0);
        platform::setControlEnabled(w, box(kExpoScreens), FilterExpo[kExpoSorg] != 0);
        platform::setControlEnabled(w, box(kExpoBillTable), FilterExpo[kExpoBill] != 0);
        DlgSetText(w, kAgent, Agent);
        DlgSetText(w, kCustomer, Customer);
        DlgSetText(w, kReference, Reference);
        offerShippedLanguages(w);
        const int32_t item = itemOfLanguage(expLanguage);
        platform::setControlValue(w, kLanguage, item);
        platform::setControlText(w, kTemplateName, ExportDlg_RTFtemplateNameGet(languageOfItem(item)));
        platform::setControlText(w, kProductName, lastComponent(prefValue("F_produ")));
    };
    DlgRun(dialog);
    return dlg_Exit == 1 ? 1 : 0;
}
