// The printout of a spectrum window: the plot drawn again in printer units in
// the zone its layout gives (report/print_layout.h), and the text blocks (fit
// table, statistics, background formula, transmission coefficients,
// quantification table). It is one page, but for a quantification table whose
// rows pass the bottom of the page: they continue on further pages.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "report/print_layout.h"

namespace sorvan {

// A printed document: the print dialog, then the document `name` drawn by
// `draw` on the printer canvas, and drawing back on the main window. A
// drawing step that throws drops the document (Failed: nothing printed, a
// PDF file as it was); a document that cannot start fails too. A failure shows message 2, for a PDF file that
// could not be written in the words of what failed, naming it.
enum class PrintOutcome { Cancelled, Failed, Printed };
PrintOutcome PrintDocument(const std::string& name, const std::function<void(plat::Canvas&)>& draw);

// Prints the page of window w (and OtherWindow when PrintSecondWindow is 1).
// Cancel in the print dialog prints nothing and keeps PrintSecondWindow.
void PrintWindowPage(int& w);

// The printer set-up dialog; Cancel leaves the printer as it was.
void ShowPrinterSetup();

}  // namespace sorvan
