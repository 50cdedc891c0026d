// SPDX-License-Identifier: MIT
// What the rendering of an invoice shows, decided without a screen: its blocks, the rows of
// each (label, value, business term), the lines table and the last section with the values
// no business term holds. Pagination and painting (pages.h) only place what this decides.
#pragma once

#include "terms/names.h"
#include "terms/termtree.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellora::render {

struct PaymentPanels; // paymentpanel.h

struct LayoutOptions
{
    // The language of labels and code names.
    terms::NameLanguage language = terms::NameLanguage::english;
    // The ICU locale numbers and dates are written in ("en_US", "de_DE").
    std::string locale = "en_US";
    // At most this many lines: a first look at a long invoice, which the screen shows while
    // the whole is laid out. A layout that stops there is partial (InvoiceLayout::partial).
    std::size_t lineLimit = SIZE_MAX;
};

// One labelled value.
struct Field
{
    QString label;
    QString value;
    // The business term the value is ("BT-9"), or empty for a value that no term holds.
    QString term;
    // For a value no term holds: the element path it was found at ("/Invoice/UBLExtensions/…").
    QString path;
    // The line of the invoice XML the value was read from (1-based); nullopt when unknown.
    std::optional<std::uint32_t> line{};

    bool operator==(const Field &) const = default;
};

enum class BlockKind
{
    seller,
    buyer,
    payee,
    taxRepresentative,
    references,
    delivery,
    invoicePeriod,
    notes,
    allowancesCharges,
    vatBreakdown,
    totals,
    payment,
    thirdPartyPayments,
    attachments,
    furtherTerms,     // terms of the invoice that no block above takes
    validationReport, // the EN 16931 findings (validationappendix.h)
    otherData,
};

// A block of the rendering: a heading over labelled rows, or over a small table whose columns
// are the labels of its rows' fields (a table's labelled rows, if any, come between its
// heading and the table). The columns share the width equally; the validation report's have
// widths of their own (validationappendix.h).
struct Block
{
    BlockKind kind = BlockKind::seller;
    QString heading;
    std::vector<Field> fields;
    // A table's column headings; empty for a block of labelled rows.
    QStringList columns;
    // A table's rows, each with one field per column (an empty value where a row has none),
    // and under each row the fields that have no column of their own.
    std::vector<std::vector<Field>> rows;
    std::vector<std::vector<Field>> rowDetails;

    bool operator==(const Block &) const = default;
};

// One row of the lines table: an invoice line or, nested under it, a sub-invoice line.
struct TableLine
{
    int depth = 0; // 0 for an invoice line, 1 for its sub-invoice lines, …
    // The columns, each with its term: position (BT-126), item name (BT-153), quantity with
    // its unit (BT-129), net price (BT-146), VAT category and rate (BT-151), net amount
    // (BT-131).
    Field position, item, quantity, price, vat, net;
    // Everything else the line says, in the order the line gives it: notes, descriptions,
    // identifiers, period, allowances and charges, attributes, references.
    std::vector<Field> details;

    bool operator==(const TableLine &) const = default;
};

struct InvoiceLayout
{
    // Only the title, the blocks above the lines and the first lines (LayoutOptions::
    // lineLimit): nothing below the lines, no "Other data in the file".
    bool partial = false;
    bool creditNote = false;
    // "Invoice", "Credit note" or the document type's name; the title's line below it.
    QString title;
    QString number; // BT-1 as written, for the footer
    // The title block: number, dates, type, currencies.
    std::vector<Field> heading;
    // Blocks above the lines table (parties side by side first), and below it.
    std::vector<Block> before;
    QStringList lineColumns;
    std::vector<TableLine> lines;
    std::vector<Block> after;
    // The payment codes and what they pay (paymentpanel.h), painted at the head of the
    // payment block; null for a document without payment data (invoiceLayout sets it).
    std::shared_ptr<const PaymentPanels> payment;

    // Where a later addition (a validation report of findings, a payment code) can be put:
    // after the last block of `after`, before "Other data in the file", which always comes
    // last.
    std::size_t appendixIndex() const;

    bool operator==(const InvoiceLayout &) const = default;
};

// The layout of the invoice `tree`. `xml` is the invoice XML the tree was read from: every
// value in it that no term of the tree holds is listed in the last block, "Other data in the
// file" (no such block when there is none). Every term of the tree shows somewhere; a term
// without a place of its own shows in its group's block, labelled with its name.
InvoiceLayout layOutInvoice(const terms::TermTree &tree, std::string_view xml,
                            const LayoutOptions &options);

// What names an invoice in a list: "Invoice" or "Credit note" (by its type code, BT-3), its
// number (BT-1) and issue date (BT-2) as written.
struct InvoiceTitle
{
    bool creditNote = false;
    QString title;
    QString number;
    QString issueDate;
    // "Invoice 123" / "Credit note 123"; the word alone without a number.
    QString numbered;

    bool operator==(const InvoiceTitle &) const = default;
};
InvoiceTitle invoiceTitle(const terms::TermTree &tree);

// Whether a document type code (UNTDID 1001) is one of a credit note: 81, 83, 261, 262, 296,
// 308, 381, 396, 420, 458, 532.
bool isCreditNoteType(std::string_view code);

// The text a code shows: its name with the code beside it ("Commercial invoice (380)",
// "Germany (DE)"), the code alone when it has no name. `term` is the code's business term.
QString codeText(std::string_view term, std::string_view code, terms::TermSyntax syntax,
                 const LayoutOptions &options);

// A value as the rendering shows it: at most `longestValue` characters, a longer one (no
// invoice writes one; a hostile file may) cut there with how many characters follow, which
// the XML source shows.
inline constexpr qsizetype longestValue = 20000;
QString shortened(const QString &value);

// The IBAN in groups of four ("DE75 5121 0800 1245 1261 99"); any other account identifier
// as written.
QString accountText(std::string_view account);

} // namespace vellora::render
