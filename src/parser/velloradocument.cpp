// SPDX-License-Identifier: MIT
#include "velloradocument.h"

#include "cii/ciireader.h"
#include "payment.h"
#include "pdf/pagetext.h"
#include "pdf/pdfcontainer.h"
#include "pdf/pdffaces.h"
#include "primitives.h"

#include "termbinding/bindings.h"

#include "model/text.h"

namespace vellora::parser {

VelloraDocument::VelloraDocument() : m_text(newDocumentText) {}

VelloraDocument::ReadResult VelloraDocument::fromBytes(std::string bytes,
                                                       const ReadOptions &options)
{
    return fromBytes(std::move(bytes), TextCheck(), options);
}

VelloraDocument::ReadResult VelloraDocument::fromBytes(std::string bytes, const TextCheck &check,
                                                       const ReadOptions &options)
{
    if (bytes.size() > maxFileSize) {
        return fileTooLarge();
    }
    if (pdf::isPdf(bytes)) {
        return fromPdf(std::move(bytes), options);
    }
    return fromText(std::move(bytes), check, options);
}

VelloraDocument::ReadResult VelloraDocument::fromPdf(std::string pdf, const ReadOptions &options)
{
    pdf::PdfContents contents = pdf::readPdf(pdf);
    if (!contents.invoice) {
        VelloraDocument document;
        document.m_text.clear();
        document.m_pdfBytes = std::move(pdf);
        document.m_container =
            DocumentContainer{ContainerFormat::pdf, std::nullopt, std::move(contents.files),
                              std::move(contents.damage)};
        document.m_validationResult = model::UBLValidationResult::invalid(
            model::UBLValidationResult::Invalid::Kind::noEmbeddedInvoice,
            std::string(noEmbeddedInvoiceMessage));
        return document;
    }
    // The embedded XML is held to the rules of an XML file, UTF-8 first. The list of files
    // keeps its own copy: it is shown and saved as it was embedded.
    const pdf::EmbeddedFile &invoice = contents.files[*contents.invoice];
    ReadResult read = fromText(*invoice.bytes, TextCheck(), options);
    if (auto *document = std::get_if<VelloraDocument>(&read)) {
        document->m_pdfBytes = std::move(pdf);
        document->m_container =
            DocumentContainer{ContainerFormat::pdf, invoice.name, std::move(contents.files),
                              std::move(contents.damage)};
        if (options.comparePdfFaces && document->ublInfo()) {
            document->comparePdfFaces();
        }
    }
    return read;
}

namespace {

rules::Finding faceFinding(std::string rule, std::string message,
                           std::vector<std::string> businessTerms)
{
    rules::Finding finding;
    finding.rule = std::move(rule);
    finding.severity = rules::Severity::warning;
    finding.message = std::move(message);
    finding.businessTerms = std::move(businessTerms);
    return finding;
}

} // namespace

void VelloraDocument::comparePdfFaces()
{
    const std::optional<std::vector<std::string>> pages = pdf::pageTexts(m_pdfBytes);
    model::PdfFaceCheck check =
        pdf::compareFaces(pages.value_or(std::vector<std::string>()), *ublInfo(), m_paymentDetails);
    if (m_findings) {
        if (!check.pagesHaveText) {
            m_findings->push_back(faceFinding(
                "VL-PDF-TEXT",
                "The PDF's pages hold no text (a scan?), so they could not be compared with the "
                "invoice data.",
                {}));
        }
        for (const model::PdfFaceMismatch &mismatch : check.mismatches) {
            using Field = model::PdfFaceMismatch::Field;
            switch (mismatch.field) {
            case Field::iban:
                m_findings->push_back(faceFinding(
                    "VL-PDF-IBAN",
                    "The PDF shows IBAN " + mismatch.onPage.value_or("") +
                        (mismatch.inData.empty() ? ", the invoice data names no such account"
                                                 : ", the invoice data says " + mismatch.inData) +
                        ": ask the seller before paying.",
                    {"BT-84"}));
                break;
            case Field::invoiceNumber:
                m_findings->push_back(faceFinding(
                    "VL-PDF-NUMBER",
                    "The PDF's pages do not show the invoice number " + mismatch.inData +
                        " of the invoice data: ask the seller before paying.",
                    {"BT-1"}));
                break;
            case Field::amountDue:
                m_findings->push_back(
                    faceFinding("VL-PDF-AMOUNT",
                                "The PDF's pages do not show the amount due " + mismatch.inData +
                                    " of the invoice data: ask the seller before paying.",
                                {"BT-115"}));
                break;
            }
        }
    }
    m_paymentDetails.pdfFaces = std::move(check);
}

namespace {

// The rule check of a document's invoice, begun before the model is read and finished once
// the readers are done with the tree, or before it first changes (a reader moves the
// attachments' texts out of it) or goes: a large invoice is checked on another thread
// meanwhile.
class RuleCheck
{
public:
    // Begins checking the invoice element `root` of `tree` against the rules of `set`.
    RuleCheck(XmlDocument &tree, const XmlNode &root, rules::RuleSet set)
    {
        if (const _xmlNode *element = root.libxmlElement()) {
            m_state = std::make_shared<State>(*element, set, tree.elementCount());
            tree.waitBeforeChange([state = m_state] { state->settle(); });
        }
    }

    // The findings (none for a node that is no element). Once.
    std::vector<rules::Finding> findings()
    {
        if (!m_state) {
            return {};
        }
        m_state->settle();
        return std::move(m_state->findings);
    }

private:
    struct State
    {
        State(const _xmlNode &root, rules::RuleSet set, std::size_t elements)
            : pending(root, set, elements)
        {}
        void settle()
        {
            if (!settled) {
                settled = true;
                findings = pending.finish();
            }
        }

        rules::PendingCheck pending;
        std::vector<rules::Finding> findings;
        bool settled = false;
    };
    std::shared_ptr<State> m_state; // shared with the tree's wait
};

} // namespace

VelloraDocument::ReadResult VelloraDocument::fromText(std::string bytes, const TextCheck &seen,
                                                      const ReadOptions &options)
{
    const TextCheck check = seen.complete() ? seen : TextCheck::of(bytes);
    // Only UTF-8 is read, whatever the XML declaration names.
    if (const std::optional<std::size_t> offset = check.invalidUtf8At()) {
        if (const std::optional<std::string> encoding = model::guessForeignEncoding(bytes)) {
            return DocumentReadError{.kind = DocumentReadError::Kind::notUtf8,
                                     .reason = "not UTF-8: " + *encoding + " detected",
                                     .encoding = *encoding};
        }
        return DocumentReadError{DocumentReadError::Kind::notUtf8,
                                 "not UTF-8: invalid byte sequence at byte " +
                                     std::to_string(*offset),
                                 std::nullopt, *offset};
    }
    // UTF-16 holding only ASCII and no byte-order mark is valid UTF-8 byte for byte, with a
    // NUL beside every character; it is not the text it looks like, so it fails as UTF-16.
    if (const std::optional<std::string> encoding = model::guessForeignEncoding(bytes)) {
        return DocumentReadError{.kind = DocumentReadError::Kind::notUtf8,
                                 .reason = "not UTF-8: " + *encoding + " detected",
                                 .encoding = *encoding};
    }

    VelloraDocument document;
    document.m_text = std::move(bytes);

    CheckedParse checked = XmlDocument::parseCheckedInPlace(document.m_text, check);
    document.m_damage = std::move(checked.damage);
    XmlDocument *tree = std::get_if<XmlDocument>(&checked.result);
    using Kind = model::UBLValidationResult::Invalid::Kind;
    // The root element tells a CII document; only then are UBL elements looked for.
    const cii::RootKind root = tree ? cii::rootKind(*tree) : cii::RootKind::other;
    if (root == cii::RootKind::crossIndustryInvoice) {
        // The rules read the tree beside the readers, and before the model's reader uses it up.
        std::optional<RuleCheck> ruleCheck;
        if (options.checkRules) {
            for (const XmlNode &invoice : tree->node().children("CrossIndustryInvoice")) {
                ruleCheck.emplace(*tree, invoice, rules::RuleSet::cii);
                break;
            }
        }
        // The terms too: the reader moves the attachments' texts out of the tree.
        std::optional<terms::TermTree> termTree;
        if (options.readTerms) {
            termTree = termbinding::readCii(tree->node().children("CrossIndustryInvoice").front());
        }
        document.m_paymentDetails = cii::readPaymentDetails(*tree);
        document.m_validationResult =
            model::UBLValidationResult::valid(cii::read(std::move(*tree)));
        if (ruleCheck) {
            document.m_findings = ruleCheck->findings();
        }
        // The typed model is made once the XML tree is gone, in the memory it leaves.
        checked.result = std::string();
        if (termTree) {
            document.m_terms = terms::invoiceTerms(std::move(*termTree));
        }
        document.m_reachedParser = true;
        document.m_syntax = DocumentSyntax::cii;
        return document;
    }
    if (root == cii::RootKind::zugferd1) {
        document.m_validationResult = model::UBLValidationResult::invalid(
            Kind::unsupportedFormat, std::string(cii::zugferd1Message));
        return document;
    }

    // The rules read the tree beside the readers, and before the model's reader uses it up (it
    // moves large texts out). The invoice is the element the reader reads: the first Invoice,
    // else the first CreditNote, wherever it stands (an envelope around it is not the rules'
    // business).
    std::optional<RuleCheck> ruleCheck;
    if (options.checkRules && tree) {
        std::optional<XmlNode> invoice = firstElement(tree->node(), "//*[local-name()='Invoice']");
        if (!invoice) {
            invoice = firstElement(tree->node(), "//*[local-name()='CreditNote']");
        }
        if (invoice) {
            ruleCheck.emplace(*tree, *invoice, rules::RuleSet::ubl);
        }
    }

    // The terms first too: the parser's read moves the attachments' texts out of the tree.
    std::optional<terms::TermTree> termTree =
        options.readTerms && tree ? termbinding::readUblTerms(*tree) : std::nullopt;
    const model::PaymentDetails parties =
        tree ? extractPaymentDetails(tree->node()) : model::PaymentDetails();
    // The parser reads what the XML layer made of the text, as its own parse would; the
    // tree is used up by it instead of parsing the text a second time.
    model::UBLValidationResult outcome = document.m_parser.read(std::move(checked.result));
    if (ruleCheck) {
        document.m_findings = ruleCheck->findings();
    }
    checked.result = std::string();
    // Pre-check: a text that is not XML, or holds no Invoice or CreditNote element, opens
    // as text with the document's own message, not the parser's, and is not counted.
    if (const model::UBLValidationResult::Invalid *failure = outcome.failure();
        failure &&
        (failure->kind == Kind::notXml || failure->kind == Kind::noInvoiceOrCreditNote)) {
        document.m_validationResult =
            model::UBLValidationResult::invalid(failure->kind, std::string(notUblMessage));
        document.m_findings.reset();
        return document;
    }
    document.m_validationResult = std::move(outcome);
    document.m_reachedParser = true;
    if (document.m_validationResult->isValid()) {
        document.m_syntax = DocumentSyntax::ubl;
        document.m_paymentDetails = parties;
        if (termTree) {
            document.m_terms = terms::invoiceTerms(std::move(*termTree));
        }
    }
    return document;
}

VelloraDocument::ReadResult VelloraDocument::fromFile(const std::filesystem::path &path,
                                                      const ReadOptions &options)
{
    // The text is checked piece by piece as it is read, while each piece is at hand.
    std::variant<FileBytes, DocumentReadError> read = readFileBytes(path);
    if (auto *error = std::get_if<DocumentReadError>(&read)) {
        return std::move(*error);
    }
    FileBytes &file = std::get<FileBytes>(read);
    return fromBytes(std::move(file.bytes), file.check, options);
}

namespace {

// What a read for the findings alone asks for: no terms, the rules, and the comparison of a
// hybrid PDF's pages, whose differences are findings too.
ReadOptions findingsOnly()
{
    ReadOptions options;
    options.readTerms = false;
    options.checkRules = true;
    options.comparePdfFaces = true;
    return options;
}

std::optional<std::vector<rules::Finding>> findingsIn(VelloraDocument::ReadResult read)
{
    if (auto *document = std::get_if<VelloraDocument>(&read)) {
        return document->findings();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<rules::Finding>> findingsOf(std::string bytes)
{
    return findingsIn(VelloraDocument::fromBytes(std::move(bytes), findingsOnly()));
}

} // namespace vellora::parser
