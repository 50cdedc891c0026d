// SPDX-License-Identifier: MIT
// The application's document: one per open file and window.
#pragma once

#include "documentreaderror.h"
#include "filebytes.h"
#include "textcheck.h"
#include "ublparser.h"

#include "model/ubldocumentinfo.h"
#include "pdf/pdfcontainer.h"
#include "rules/check.h"
#include "terms/invoiceterms.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellora::parser {

// The syntax a document's model was read in.
enum class DocumentSyntax
{
    ubl, // OASIS UBL Invoice or CreditNote
    cii, // UN/CEFACT Cross Industry Invoice
};

// The file an invoice XML was taken from, when it was not the XML itself.
enum class ContainerFormat
{
    pdf, // a Factur-X / ZUGFeRD / XRechnung PDF with the XML among its embedded files
};

struct DocumentContainer
{
    ContainerFormat format = ContainerFormat::pdf;
    // The embedded file that was read; nullopt when the PDF holds none.
    std::optional<std::string> embeddedName;
    // Every file the PDF embeds, the invoice XML among them, in name-tree key order.
    std::vector<pdf::EmbeddedFile> files;
    // The first thing found broken in the PDF itself (not in its XML: see damage()); nullopt
    // for a sound PDF. A damaged PDF shows what could be recovered of it.
    std::optional<std::string> damage;

    bool operator==(const DocumentContainer &) const = default;
};

// What a read does besides reading the model.
struct ReadOptions
{
    // Read every business term of the invoice (VelloraDocument::terms). The viewer does; a
    // caller that never looks at them (vellora-dump without --terms) is spared their time
    // and memory, and everything else it reads is the same.
    bool readTerms = true;
    // Check the invoice against the EN 16931 rules (see VelloraDocument::findings).
    bool checkRules = false;
    // Compare a hybrid PDF's pages with its invoice data (PaymentDetails::pdfFaces; with
    // checkRules, also as findings of Vellora's own). The viewer does; reading the pages'
    // text takes time, so vellora-dump does it only for its findings.
    bool comparePdfFaces = true;
};

class VelloraDocument
{
public:
    using ReadResult = std::variant<VelloraDocument, DocumentReadError>;

    // The text of a new, unsaved document.
    static constexpr std::string_view newDocumentText = "Hello, world!";
    // The outcome of a file that is not XML or holds no Invoice or CreditNote element.
    static constexpr std::string_view notUblMessage = "Not a valid UBL document";
    // The outcome of a PDF that cannot be opened or carries no invoice XML.
    static constexpr std::string_view noEmbeddedInvoiceMessage =
        "No e-invoice XML embedded in this PDF";
    // The largest file read (see parser::maxFileSize).
    static constexpr std::size_t maxFileSize = parser::maxFileSize;

    // A new document: the greeting text, no model, no outcome.
    VelloraDocument();

    // Reads a document from a file's bytes. Bytes that are not strict UTF-8 (or are UTF-16)
    // fail the read; everything else opens: a Cross Industry Invoice is read as CII, a
    // ZUGFeRD 1.0 document opens with "Unsupported format: ZUGFeRD 1.0" and no model; a file that
    // is not XML, or holds no Invoice or CreditNote element, opens with the outcome "Not a valid
    // UBL document" and no model.
    // Bytes that start with "%PDF-" are a PDF: its embedded invoice XML (see
    // pdf::findEmbeddedInvoice) is read as above, and the PDF is kept as the file's contents.
    // A PDF without one opens with the outcome "No e-invoice XML embedded in this PDF", an
    // empty text and no model.
    static ReadResult fromBytes(std::string bytes, const ReadOptions &options = {});

    // Reads the file at `path` (it must be a regular file) and then as fromBytes.
    static ReadResult fromFile(const std::filesystem::path &path, const ReadOptions &options = {});

    // The whole file decoded as UTF-8, unchanged: no trimming, no line-break normalisation.
    // For a PDF, the embedded invoice XML (empty when there is none).
    const std::string &text() const { return m_text; }

    // The PDF the XML came from; nullopt for an XML file and a new document.
    const std::optional<DocumentContainer> &container() const { return m_container; }

    // The model when the outcome is valid, else nullptr.
    const model::UBLDocumentInfo *ublInfo() const
    {
        return m_validationResult ? m_validationResult->documentInfo() : nullptr;
    }

    // The outcome of reading; nullopt only for a new document.
    const std::optional<model::UBLValidationResult> &validationResult() const
    {
        return m_validationResult;
    }

    // Whether the text is well-formed XML, whatever the outcome: nullopt when it is (and for
    // a new document), else the first error the XML layer found, "line L, column C: reason"
    // ("Document is empty" for an empty text). The model of a damaged text holds only what
    // could be recovered; the window and the dump say so.
    const std::optional<std::string> &damage() const { return m_damage; }

    // The payee and the direct debit of the model's document (see model::PaymentDetails), read
    // in every read of a document; all absent when no document was read.
    const model::PaymentDetails &paymentDetails() const { return m_paymentDetails; }

    const UBLParser &parser() const { return m_parser; }

    // The syntax the parser read; nullopt when no reader was reached (a new document, a text
    // that is not XML or no invoice, a format that is refused).
    std::optional<DocumentSyntax> syntax() const { return m_syntax; }

    // True when the text was a Cross Industry Invoice or held an Invoice or CreditNote element
    // and a reader read it, whatever its outcome: the openings the usage statistics count.
    // False for a new document, a text that is not XML or holds no such element, and a
    // refused format (ZUGFeRD 1.0).
    bool reachedParser() const { return m_reachedParser; }

    // The EN 16931 rules the invoice breaks, from the tree the model was read from: UBL's
    // rules for an Invoice or CreditNote (also one inside an envelope, checked as if it
    // stood alone), CII's for a Cross Industry Invoice. nullopt when the read was not asked
    // to check (ReadOptions::checkRules) or no invoice was read.
    const std::optional<std::vector<rules::Finding>> &findings() const { return m_findings; }

    // Every business term the invoice fills, as a tree of terms and as the typed model, read
    // in the same read as ublInfo from the same tree; nullopt when no document was read (the
    // cases where syntax() is nullopt) and when the read skipped them (ReadOptions::readTerms
    // false).
    const std::optional<terms::InvoiceTerms> &terms() const { return m_terms; }

    // What saving writes: the bytes of the file that was read, unchanged (the PDF for a PDF).
    const std::string &fileContents() const { return m_container ? m_pdfBytes : m_text; }

private:
    // fromBytes with what `check` found out while the bytes were read, if it saw them all.
    static ReadResult fromBytes(std::string bytes, const TextCheck &check,
                                const ReadOptions &options);
    // The reading of a text, after the size check: the UTF-8 check, then the XML. `check`,
    // when it has seen all of the text, answers the questions it asks of it.
    static ReadResult fromText(std::string text, const TextCheck &check,
                               const ReadOptions &options);
    static ReadResult fromPdf(std::string pdf, const ReadOptions &options);
    // Compares the PDF's pages with the model into m_paymentDetails.pdfFaces, and adds
    // what differs to the findings when there are findings.
    void comparePdfFaces();

    std::string m_text;
    std::optional<DocumentContainer> m_container;
    std::string m_pdfBytes;
    std::optional<model::UBLValidationResult> m_validationResult;
    model::PaymentDetails m_paymentDetails;
    std::optional<std::string> m_damage;
    UBLParser m_parser;
    bool m_reachedParser = false;
    std::optional<DocumentSyntax> m_syntax;
    std::optional<std::vector<rules::Finding>> m_findings;
    std::optional<terms::InvoiceTerms> m_terms;
};

// The EN 16931 findings of a file's bytes, read as `vellora-dump --findings` reads them (the
// embedded XML of a PDF, the invoice inside an envelope); nullopt when the bytes hold no
// invoice. What the window's check and the exported report run, on a thread of their own.
std::optional<std::vector<rules::Finding>> findingsOf(std::string bytes);

} // namespace vellora::parser
