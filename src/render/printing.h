// SPDX-License-Identifier: MIT
// The rendering on paper: File → Print… and File → Print Preview….
#pragma once

#include "render/pages.h"

class QPrinter;
class QWidget;

namespace vellora::render {

// Prints `pages` on `printer`, black on white, the pages' size fitted to the printer's page
// (the printer is first set to the pages' size, so that they meet one to one). Prints the
// printer's page range when it has one.
void printPages(const InvoicePages &pages, QPrinter &printer);

// A printer set up for `pages`: their page size, no margins of its own, the document's title.
void preparePrinter(const InvoicePages &pages, QPrinter &printer);

// The platform's print dialog, then the printing; nothing when it is cancelled.
void printWithDialog(const InvoicePages &pages, QWidget *parent);

// The print preview dialog.
void printPreview(const InvoicePages &pages, QWidget *parent);

} // namespace vellora::render
