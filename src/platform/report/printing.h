#pragma once
// Sending a laid-out report to a printer.

#include <QPageLayout>
#include <optional>

#include "platform/report/page_model.h"

class QPrinter;

namespace nexor::report {

// The sheet with no margins: the model's positions already hold them.
QPageLayout pageLayoutOf(const PageSetup& setup);

// The pages that went to the printer, 1-based and inclusive; none when `from` > `to`.
struct PrintedPages {
  int from = 1;
  int to = 0;
  bool none() const { return from > to; }
  // Every page from `first` to `last` went out.
  bool includes(int first, int last) const { return !none() && first >= from && last <= to; }
};

// Prints the pages the printer's range asks for (all when none), each on its own sheet. A range
// outside the document prints nothing.
PrintedPages printDocument(const Document& document, QPrinter& printer);

// Asks through the print-dialog seam; nothing when the person cancelled.
std::optional<PrintedPages> printWithDialog(const Document& document);

// Prints on the default printer, through the same seam, without asking; raises when the system
// has no printer.
void printStraight(const Document& document);

}  // namespace nexor::report
