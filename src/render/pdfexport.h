// SPDX-License-Identifier: MIT
// The rendering of an invoice file written as PDF: what File → Export as PDF… and
// `vellora --export-pdf OUT.pdf FILE` do.
#pragma once

#include "render/invoicelayout.h"
#include "render/pages.h"

#include "parser/velloradocument.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace vellora::render {

// The layout options for `locale`: German labels and code names for German, English for
// every other language; numbers and dates as the locale writes them.
LayoutOptions layoutOptionsFor(const QLocale &locale);

// Why an export wrote nothing.
struct ExportFailure
{
    enum class Kind
    {
        unreadable, // the file cannot be read
        noInvoice,  // the file holds no invoice the viewer reads
        unwritable, // the PDF cannot be written where asked
    };
    Kind kind;
    QString reason; // one line, for a person

    bool operator==(const ExportFailure &) const = default;
};

// The layout of `document`'s invoice, or the failure noInvoice when it has none.
std::variant<std::shared_ptr<const InvoiceLayout>, ExportFailure>
invoiceLayout(const parser::VelloraDocument &document, const LayoutOptions &options);

// Writes `pages` as a PDF to `path`, through a temporary file that replaces `path` only when
// the whole PDF is written: a failure leaves what was at `path` (or nothing) as it was. The
// PDF's title is the document's title and number, its creator the application.
std::optional<ExportFailure> writePdf(const InvoicePages &pages, const QString &path);

// Reads `file`, lays out its invoice with the "Validation report" of its EN 16931 findings
// after it, and writes it as PDF to `out`, on pages of the size `locale` prefers.
std::optional<ExportFailure> exportPdf(const QString &file, const QString &out,
                                       const QLocale &locale, bool showTermIds = false);

} // namespace vellora::render
