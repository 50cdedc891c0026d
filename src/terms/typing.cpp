// SPDX-License-Identifier: MIT
// The term tree → the typed model. Syntax-free: it knows groups and terms by ID only.
#include "invoiceterms.h"

#include "catalogue.h"

#include "model/ascii.h"
#include "model/text.h"

#include <algorithm>
#include <array>

namespace vellora::terms {

using namespace model;

namespace {

// Every text the model keeps goes through model::trimmed, so the blanks and line breaks the tree
// keeps are dropped here.
std::string trimmedText(std::string_view text)
{
    return std::string(model::trimmed(text));
}

// Takes the first term of `id` directly in `group`, trimmed, and ignores later repetitions. A
// missing term gives nullopt, not an empty text.
std::optional<std::string> text(const Group &group, std::string_view id)
{
    const Term *term = group.term(id);
    return term ? std::optional<std::string>(trimmedText(term->value)) : std::nullopt;
}

// A date the term writes as YYYY-MM-DD (a time or zone may follow); nullopt otherwise.
std::optional<Date> date(const Group &group, std::string_view id)
{
    // Trims before parsing, so a date written with surrounding blanks still reads. Text that
    // Date::fromIsoText rejects gives nullopt, while the tree keeps it.
    const Term *term = group.term(id);
    return term ? Date::fromIsoText(model::trimmed(term->value)) : std::nullopt;
}

// A number the term writes in full; nullopt when the text is not one.
std::optional<Decimal> decimal(const Group &group, std::string_view id)
{
    // As with dates, a missing term and an unreadable number both give nullopt.
    const Term *term = group.term(id);
    return term ? Decimal::fromString(model::trimmed(term->value)) : std::nullopt;
}

// The scheme and version come from the term's details and are unset when it has none.
ENIdentifier identifierOf(const Term &term)
{
    return ENIdentifier{trimmedText(term.value), term.schemeIdentifier(),
                        term.schemeVersionIdentifier()};
}

std::optional<ENIdentifier> identifier(const Group &group, std::string_view id)
{
    const Term *term = group.term(id);
    return term ? std::optional<ENIdentifier>(identifierOf(*term)) : std::nullopt;
}

// Unlike identifier, keeps every repetition in order: a seller with three BT-29 terms gives three
// identifiers.
std::vector<ENIdentifier> identifiers(const Group &group, std::string_view id)
{
    std::vector<ENIdentifier> values;
    for (const Term *term : group.termsOf(id)) {
        values.push_back(identifierOf(*term));
    }
    return values;
}

// The record `read` makes of the first group `id`, if there is one.
template <typename Record, typename Read>
std::optional<Record> one(const Group &parent, std::string_view id, const Read &read)
{
    // A repeated group counts once: groups after the first with the same ID are not read.
    const Group *group = parent.group(id);
    return group ? std::optional<Record>(read(*group)) : std::nullopt;
}

// The records `read` makes of every group `id`.
template <typename Record, typename Read>
std::vector<Record> each(const Group &parent, std::string_view id, const Read &read)
{
    // Walks the direct child groups and compares IDs with sameId, filling records without first
    // collecting pointers.
    std::vector<Record> records;
    for (const Group &group : parent.groups) {
        if (sameId(group.id, id)) {
            records.push_back(read(group));
        }
    }
    return records;
}

// The term IDs of an address, in the order of ENAddress.
using AddressIds = std::array<std::string_view, 7>;

// Captures the seven IDs by value, so the returned reader outlives the array it is given.
auto address(const AddressIds &ids)
{
    return [ids](const Group &g) {
        return ENAddress{text(g, ids[0]), text(g, ids[1]), text(g, ids[2]), text(g, ids[3]),
                         text(g, ids[4]), text(g, ids[5]), text(g, ids[6])};
    };
}

// Captures the three IDs by value; at each call they are views of string literals.
auto contact(std::string_view point, std::string_view phone, std::string_view email)
{
    return [=](const Group &g) {
        return ENContact{text(g, point), text(g, phone), text(g, email)};
    };
}

ENPeriod period(const Group &g, std::string_view start, std::string_view end)
{
    return ENPeriod{date(g, start), date(g, end)};
}

ENDocumentAllowanceCharge documentAllowanceCharge(const Group &g, int first)
{
    // Document allowances start at 92 and charges at 99, so id(0) to id(6) give BT-92 to BT-98 or
    // BT-99 to BT-105. These fill the record's fields in that order.
    const auto id = [first](int offset) { return "BT-" + std::to_string(first + offset); };
    return ENDocumentAllowanceCharge{decimal(g, id(0)), decimal(g, id(1)), decimal(g, id(2)),
                                     text(g, id(3)),    decimal(g, id(4)), text(g, id(5)),
                                     text(g, id(6))};
}

ENLineAllowanceCharge lineAllowanceCharge(const Group &g, int first)
{
    // Line allowances start at 136 and charges at 141, five terms each: BT-136 to BT-140 and
    // BT-141 to BT-145.
    const auto id = [first](int offset) { return "BT-" + std::to_string(first + offset); };
    return ENLineAllowanceCharge{decimal(g, id(0)), decimal(g, id(1)), decimal(g, id(2)),
                                 text(g, id(3)), text(g, id(4))};
}

// A UBL note's text: UBL has no element for the subject code, and XRechnung writes it in
// front of the text as "#", three capital letters, "#" ("#ADU#Trainer: …"). Such a text
// gives the code and the text after it; any other text is the note as it is.
ENNote ublNote(const std::string &text)
{
    using model::ascii::isCapital;
    // The text arrives already trimmed by text(), so no leading blanks are skipped here.
    // "#ADU#Trainer" gives code "ADU" and note "Trainer", while "#adu#x" or "#AD#" stays a plain
    // note.
    if (text.size() >= 5 && text[0] == '#' && isCapital(text[1]) && isCapital(text[2]) &&
        isCapital(text[3]) && text[4] == '#') {
        return ENNote{text.substr(1, 3), trimmedText(std::string_view(text).substr(5))};
    }
    return ENNote{std::nullopt, text};
}

// The line of `g` into `l` (a new, empty record): filled where it stands, as an invoice
// may hold a great many.
void line(const Group &g, const LineGroupIds &ids, ENLine &l)
{
    // The term IDs BT-126 to BT-161 are the same for a line and a sub-line; only the group IDs
    // come from `ids`.
    l.identifier = text(g, "BT-126");
    l.note = text(g, "BT-127");
    l.objectIdentifier = identifier(g, "BT-128");
    l.quantity = decimal(g, "BT-129");
    l.quantityUnitCode = text(g, "BT-130");
    l.netAmount = decimal(g, "BT-131");
    l.purchaseOrderLineReference = text(g, "BT-132");
    l.buyerAccountingReference = text(g, "BT-133");
    l.period =
        one<ENPeriod>(g, ids.period, [](const Group &p) { return period(p, "BT-134", "BT-135"); });
    l.allowances = each<ENLineAllowanceCharge>(
        g, ids.allowance, [](const Group &a) { return lineAllowanceCharge(a, 136); });
    l.charges = each<ENLineAllowanceCharge>(
        g, ids.charge, [](const Group &c) { return lineAllowanceCharge(c, 141); });
    l.price = one<ENPrice>(g, ids.price, [](const Group &p) {
        return ENPrice{decimal(p, "BT-146"), decimal(p, "BT-147"), decimal(p, "BT-148"),
                       decimal(p, "BT-149"), text(p, "BT-150")};
    });
    l.vat = one<ENLineVat>(g, ids.vat, [](const Group &v) {
        return ENLineVat{text(v, "BT-151"), decimal(v, "BT-152")};
    });
    // Copied into a view so the item reader can capture it by value.
    const std::string_view attributeId = ids.attribute;
    l.item = one<ENItem>(g, ids.item, [attributeId](const Group &i) {
        ENItem item;
        item.name = text(i, "BT-153");
        item.description = text(i, "BT-154");
        item.sellersIdentifier = identifier(i, "BT-155");
        item.buyersIdentifier = identifier(i, "BT-156");
        item.standardIdentifier = identifier(i, "BT-157");
        item.classificationIdentifiers = identifiers(i, "BT-158");
        item.countryOfOrigin = text(i, "BT-159");
        item.attributes = each<ENItemAttribute>(i, attributeId, [](const Group &a) {
            return ENItemAttribute{text(a, "BT-160"), text(a, "BT-161")};
        });
        return item;
    });
    // Sub-lines are looked for in every line, sub-lines included, and always read with the
    // sub-invoice group IDs, so nesting goes as deep as the tree does. Each record is emplaced,
    // then filled in place.
    for (const Group &sub : g.groups) {
        if (sameId(sub.id, subInvoiceLineGroupIds.line)) {
            line(sub, subInvoiceLineGroupIds, l.subLines.emplace_back());
        }
    }
}

} // namespace

// Reads each part of the model from its group or term by ID. A repeated single term or group
// counts once, as the first. Repeatable groups such as BG-1, BG-16 or BG-25 give one record each,
// in tree order.
ENInvoice typedInvoice(const TermTree &tree)
{
    const Group &g = tree.invoice;
    ENInvoice invoice;
    invoice.number = text(g, "BT-1");
    invoice.issueDate = date(g, "BT-2");
    invoice.typeCode = text(g, "BT-3");
    invoice.currencyCode = text(g, "BT-5");
    invoice.vatAccountingCurrencyCode = text(g, "BT-6");
    invoice.taxPointDate = date(g, "BT-7");
    invoice.taxPointDateCode = text(g, "BT-8");
    invoice.paymentDueDate = date(g, "BT-9");
    invoice.buyerReference = text(g, "BT-10");
    invoice.projectReference = text(g, "BT-11");
    invoice.contractReference = text(g, "BT-12");
    invoice.purchaseOrderReference = text(g, "BT-13");
    invoice.salesOrderReference = text(g, "BT-14");
    invoice.receivingAdviceReference = text(g, "BT-15");
    invoice.despatchAdviceReference = text(g, "BT-16");
    invoice.tenderOrLotReference = text(g, "BT-17");
    invoice.invoicedObjectIdentifier = identifier(g, "BT-18");
    invoice.buyerAccountingReference = text(g, "BT-19");
    invoice.paymentTerms = text(g, "BT-20");
    // Only a UBL note with BT-22 but no BT-21 has its text split. A CII note, or a UBL note that
    // already has a subject code, is kept as read.
    const bool ubl = tree.syntax == TermSyntax::ubl;
    invoice.notes = each<ENNote>(g, "BG-1", [ubl](const Group &n) {
        ENNote note{text(n, "BT-21"), text(n, "BT-22")};
        if (ubl && !note.subjectCode && note.note) {
            note = ublNote(*note.note);
        }
        return note;
    });
    invoice.processControl = one<ENProcessControl>(g, "BG-2", [](const Group &p) {
        return ENProcessControl{text(p, "BT-23"), text(p, "BT-24")};
    });
    invoice.precedingInvoices = each<ENPrecedingInvoice>(g, "BG-3", [](const Group &p) {
        return ENPrecedingInvoice{text(p, "BT-25"), date(p, "BT-26")};
    });
    invoice.seller = one<ENSeller>(g, "BG-4", [](const Group &s) {
        ENSeller seller;
        seller.name = text(s, "BT-27");
        seller.tradingName = text(s, "BT-28");
        seller.identifiers = identifiers(s, "BT-29");
        seller.legalRegistrationIdentifier = identifier(s, "BT-30");
        seller.vatIdentifier = identifier(s, "BT-31");
        seller.taxRegistrationIdentifier = identifier(s, "BT-32");
        seller.additionalLegalInformation = text(s, "BT-33");
        seller.electronicAddress = identifier(s, "BT-34");
        // The third address ID is BT-162, following the field order of ENAddress; the same pattern
        // holds for BT-163, BT-164 and BT-165 below.
        seller.postalAddress = one<ENAddress>(
            s, "BG-5", address({"BT-35", "BT-36", "BT-162", "BT-37", "BT-38", "BT-39", "BT-40"}));
        seller.contact = one<ENContact>(s, "BG-6", contact("BT-41", "BT-42", "BT-43"));
        return seller;
    });
    invoice.buyer = one<ENBuyer>(g, "BG-7", [](const Group &b) {
        ENBuyer buyer;
        buyer.name = text(b, "BT-44");
        buyer.tradingName = text(b, "BT-45");
        buyer.identifier = identifier(b, "BT-46");
        buyer.legalRegistrationIdentifier = identifier(b, "BT-47");
        buyer.vatIdentifier = identifier(b, "BT-48");
        buyer.electronicAddress = identifier(b, "BT-49");
        buyer.postalAddress = one<ENAddress>(
            b, "BG-8", address({"BT-50", "BT-51", "BT-163", "BT-52", "BT-53", "BT-54", "BT-55"}));
        buyer.contact = one<ENContact>(b, "BG-9", contact("BT-56", "BT-57", "BT-58"));
        return buyer;
    });
    invoice.payee = one<ENPayee>(g, "BG-10", [](const Group &p) {
        return ENPayee{text(p, "BT-59"), identifier(p, "BT-60"), identifier(p, "BT-61")};
    });
    invoice.taxRepresentative = one<ENTaxRepresentative>(g, "BG-11", [](const Group &t) {
        return ENTaxRepresentative{text(t, "BT-62"), identifier(t, "BT-63"),
                                   one<ENAddress>(t, "BG-12",
                                                  address({"BT-64", "BT-65", "BT-164", "BT-66",
                                                           "BT-67", "BT-68", "BT-69"}))};
    });
    invoice.delivery = one<ENDelivery>(g, "BG-13", [](const Group &d) {
        return ENDelivery{text(d, "BT-70"), identifier(d, "BT-71"), date(d, "BT-72"),
                          one<ENAddress>(d, "BG-15",
                                         address({"BT-75", "BT-76", "BT-165", "BT-77", "BT-78",
                                                  "BT-79", "BT-80"}))};
    });
    invoice.invoicingPeriod =
        one<ENPeriod>(g, "BG-14", [](const Group &p) { return period(p, "BT-73", "BT-74"); });
    invoice.paymentInstructions = each<ENPaymentInstructions>(g, "BG-16", [](const Group &p) {
        ENPaymentInstructions payment;
        payment.meansTypeCode = text(p, "BT-81");
        payment.meansText = text(p, "BT-82");
        payment.remittanceInformation = text(p, "BT-83");
        payment.creditTransfers = each<ENCreditTransfer>(p, "BG-17", [](const Group &t) {
            return ENCreditTransfer{identifier(t, "BT-84"), text(t, "BT-85"), text(t, "BT-86")};
        });
        payment.card = one<ENPaymentCard>(p, "BG-18", [](const Group &c) {
            return ENPaymentCard{text(c, "BT-87"), text(c, "BT-88")};
        });
        payment.directDebit = one<ENDirectDebit>(p, "BG-19", [](const Group &d) {
            return ENDirectDebit{text(d, "BT-89"), identifier(d, "BT-90"), text(d, "BT-91")};
        });
        return payment;
    });
    invoice.allowances = each<ENDocumentAllowanceCharge>(
        g, "BG-20", [](const Group &a) { return documentAllowanceCharge(a, 92); });
    invoice.charges = each<ENDocumentAllowanceCharge>(
        g, "BG-21", [](const Group &c) { return documentAllowanceCharge(c, 99); });
    invoice.totals = one<ENTotals>(g, "BG-22", [](const Group &t) {
        return ENTotals{decimal(t, "BT-106"), decimal(t, "BT-107"), decimal(t, "BT-108"),
                        decimal(t, "BT-109"), decimal(t, "BT-110"), decimal(t, "BT-111"),
                        decimal(t, "BT-112"), decimal(t, "BT-113"), decimal(t, "BT-114"),
                        decimal(t, "BT-115")};
    });
    invoice.vatBreakdown = each<ENVatBreakdown>(g, "BG-23", [](const Group &v) {
        return ENVatBreakdown{decimal(v, "BT-116"), decimal(v, "BT-117"), text(v, "BT-118"),
                              decimal(v, "BT-119"), text(v, "BT-120"),    text(v, "BT-121")};
    });
    invoice.supportingDocuments = each<ENSupportingDocument>(g, "BG-24", [](const Group &d) {
        ENSupportingDocument document{text(d, "BT-122"), text(d, "BT-123"), text(d, "BT-124"),
                                      std::nullopt};
        // The attachment's content is shared with the tree when its details hold it. Otherwise the
        // term's untrimmed value is copied into a new SharedText.
        if (const Term *attached = d.term("BT-125")) {
            const bool shared = attached->details && attached->details->content;
            document.attachedDocument = ENAttachedDocument{
                shared ? *attached->details->content : SharedText(attached->value),
                attached->mimeCode(), attached->filename()};
        }
        return document;
    });
    // Counting the lines first lets the loop below emplace each record without the vector moving
    // the records already filled.
    invoice.lines.reserve(static_cast<std::size_t>(
        std::count_if(g.groups.begin(), g.groups.end(),
                      [](const Group &l) { return sameId(l.id, invoiceLineGroupIds.line); })));
    for (const Group &l : g.groups) {
        if (sameId(l.id, invoiceLineGroupIds.line)) {
            line(l, invoiceLineGroupIds, invoice.lines.emplace_back());
        }
    }
    // The German extension's third-party payments, read from BT-DEX-001 to BT-DEX-003.
    invoice.thirdPartyPayments = each<ENThirdPartyPayment>(g, "BG-DEX-09", [](const Group &p) {
        return ENThirdPartyPayment{text(p, "BT-DEX-001"), decimal(p, "BT-DEX-002"),
                                   text(p, "BT-DEX-003")};
    });
    return invoice;
}

// A default InvoiceTerms brings its own fresh, unmade typed model, so no model is taken from other
// terms.
InvoiceTerms invoiceTerms(TermTree tree)
{
    InvoiceTerms terms;
    terms.tree = std::move(tree);
    return terms;
}

// std::call_once builds the model once per shared Typed, and concurrent callers wait for that
// first call. If typedInvoice throws, the flag stays unset and a later call tries again. The
// reference stays valid while any copy sharing m_typed lives.
const ENInvoice &InvoiceTerms::invoice() const
{
    std::call_once(m_typed->made, [this] { m_typed->invoice = typedInvoice(tree); });
    return m_typed->invoice;
}

} // namespace vellora::terms
