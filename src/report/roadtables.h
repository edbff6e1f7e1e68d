// The road-lighting reference tables of the report: a section title and eleven tables (A to J and
// L) of the classes and requirements of the road-lighting standard the report refers to, every
// text from the strings tables, laid out as RTF tables.
#pragma once

#include "report/rtf.h"

// Writes the section (FilterExpo entry 11 moves its title one level down). rtf 0 writes nothing:
// the tables exist only as RTF.
void RTFroadExport(ReportFile &f, int16_t rtf);
