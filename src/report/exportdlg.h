// The report options dialog: the report language (of those whose texts and templates ship) and
// its template, the sections of the report, the project's designer, customer and reference texts,
// and the quantities of the bill of materials, pre-counted from the model and matched to the rows
// of the product file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/qdtypes.h"

// The dialog's remembered window rectangle.
extern Rect ExportDlgR;

// Runs the dialog; 1 when the user accepted (the options are then stored), else 0.
int32_t ExportDlg();

// The kind of project the model is, for the report's own sections: a road (a road surface face),
// a tunnel (a road surface with a vault object or a face high above it), or any other.
enum class ReportProjectKind { Other, Road, Tunnel };
ReportProjectKind ExportDlg_ProjectKind();
// The first time the report options open for a road or tunnel project (the project named by its
// file, or by its window title while unsaved), ticks the sections of its kind: the road
// installation data and the road-lighting tables for a road, the tunnel report for a tunnel. The
// user's choices after that are kept. Called by ExportDlg before it shows the options.
void ExportDlg_ProposeProjectSections();

// The fixtures one luminaire placement stands for, added to *counter: 1, plus one per mirror
// copy of its mask (1, 2, 2 or 4).
void ExportDlg_AddBulb(int32_t mirrorMask, int32_t *counter);
// Reads the product file's rows into ListDB (their texts) and pre-fills ComputoAltri from the
// product slot counters; nothing changes when the file cannot be opened.
void ExportDlg_CFstrBuild();
// Counts the maker's luminaires per product slot (FariAttaComp) and the cable attachments, and
// sets vargoOK.
void ExportDlg_CountProducts();
// The rows read by the last ExportDlg_CFstrBuild (UTF-8).
const std::vector<std::string> &ExportDlg_ProductRows();
// The last path component of report language language's template preference.
std::string ExportDlg_RTFtemplateNameGet(int32_t language);
