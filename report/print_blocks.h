// The text blocks of the printed page: the fit table with its statistics
// and background formula, the transmission coefficients of a transmission
// reference window, and the quantification table.
#pragma once
#include <string>
#include <vector>

#include "report/print_page.h"

namespace sorvan {

// R(v, s): Int(v * s + 0.5) / s as text; P(v, s): Int(v * s) / s (Int = floor).
std::string RoundedText(double v, double s);
std::string CutText(double v, double s);

// The background formula line of a window with the fitted background.
std::string BackgroundFormulaText(int w);
// The three statistics lines (reduced chi-square, chi-square, serial correlation).
std::string StatisticsLine(int w, int line);
// Which statistics lines (0..2) stand in the fit table of window w (or
// beside a transmission window's coefficients), beside its first rows: none
// when they stand in the box of a header on half a page (`narrowHeader`);
// reduced chi-square and serial correlation for a single singlet peak
// without a header; else all three. The table holds a row more than lines.
std::vector<int> StatisticsLinesInTable(int w, bool narrowHeader);

// Draws the fit table (or the transmission block), the statistics and the
// background formula of the fitted single-spectrum window of zone z.
void PrintFitBlocks(plat::Canvas& page, const PrintMetrics& m, const PrintZone& z);

// The quantification table in the lower half of the page; continues on
// further pages when its rows pass the bottom of the page.
void PrintQuantificationTable(plat::Canvas& page, const PrintMetrics& m);

}  // namespace sorvan
