#pragma once
// Sending a laid-out report to a printer.

#include <QPageLayout>

#include "platform/report/page_model.h"

class QPrinter;

namespace nexor::report {

// The sheet with no margins: the model's positions already hold them.
QPageLayout pageLayoutOf(const PageSetup& setup);

// Prints the pages the printer's range asks for (all when none), each on its own sheet.
void printDocument(const Document& document, QPrinter& printer);

// Asks through the print-dialog seam; false when the person cancelled (nothing printed).
bool printWithDialog(const Document& document);

// Prints on the default printer, through the same seam, without asking; raises when the system
// has no printer.
void printStraight(const Document& document);

}  // namespace nexor::report
