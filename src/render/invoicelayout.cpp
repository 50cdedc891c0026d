// SPDX-License-Identifier: MIT
#include "render/invoicelayout.h"

#include "render/otherdata.h"

#include "codelists/codelists.h"
#include "inspector/valueformat.h"
#include "model/date.h"
#include "model/decimal.h"
#include "model/xmlspace.h"
#include "terms/catalogue.h"
#include "ui/localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vellora::render {

namespace {

using codelists::CodeList;
using terms::Group;
using terms::Term;

QString qs(std::string_view text)
{
    // Passing the length with the pointer converts exactly the view's bytes, so the view need not
    // end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isOneOf(std::string_view id, std::initializer_list<std::string_view> ids)
{
    // A linear search with exact byte comparison, so callers that read codes from the file trim
    // XML white space before asking.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The code list a code term draws on; nullopt for countries, currencies and free codes.
std::optional<CodeList> codeListOf(std::string_view term, terms::TermSyntax syntax)
{
    if (term == "BT-3") {
        return CodeList::documentType;
    }
    if (term == "BT-8") {
        // BT-8 draws on two lists: the CII syntax takes its codes from the event time list, and
        // every other syntax from the date function list.
        return syntax == terms::TermSyntax::cii ? CodeList::eventTime : CodeList::dateFunction;
    }
    if (term == "BT-21") {
        return CodeList::textSubject;
    }
    if (term == "BT-81") {
        return CodeList::paymentMeans;
    }
    if (isOneOf(term, {"BT-98", "BT-140"})) {
        return CodeList::allowanceReason;
    }
    if (isOneOf(term, {"BT-105", "BT-145"})) {
        return CodeList::chargeReason;
    }
    // All four VAT category terms (document allowance, charge, breakdown and line) share the one
    // category list.
    if (isOneOf(term, {"BT-95", "BT-102", "BT-118", "BT-151"})) {
        return CodeList::taxCategory;
    }
    if (term == "BT-121") {
        return CodeList::vatExemptionReason;
    }
    if (isOneOf(term, {"BT-130", "BT-150"})) {
        return CodeList::unitOfMeasure;
    }
    // Terms not named above get no list, and codeText then shows their code as written.
    return std::nullopt;
}

// The list an identifier's scheme is drawn from.
std::optional<CodeList> schemeListOf(std::string_view term)
{
    if (isOneOf(term, {"BT-34", "BT-49"})) {
        return CodeList::electronicAddressScheme;
    }
    if (term == "BT-18") {
        return CodeList::referenceQualifier;
    }
    if (term == "BT-158") {
        return CodeList::itemType;
    }
    if (isOneOf(term, {"BT-29", "BT-30", "BT-46", "BT-47", "BT-60", "BT-61", "BT-71", "BT-157"})) {
        return CodeList::identifierScheme;
    }
    // Only identifiers whose scheme has a list get a name beside the scheme code; valueText shows
    // any other scheme as its bare code.
    return std::nullopt;
}

bool isCountryTerm(std::string_view term)
{
    // Country terms are named from the locale through codelists::countryName, not from a code
    // list, so codeText tests them before codeListOf.
    return isOneOf(term, {"BT-40", "BT-55", "BT-69", "BT-80", "BT-159"});
}

QString withCode(const std::optional<std::string> &name, std::string_view code)
{
    // With a name the result reads as the name with the code in brackets, e.g. "Standard rate
    // (S)"; without one it is just the code.
    return name ? qs(*name) + QStringLiteral(" (") + qs(code) + QLatin1Char(')') : qs(code);
}

// A code's official English name in the language of `options`: the German names of the codes
// real invoices use are in the text table, keyed by their English name; a name without a
// German entry stays English.
std::string nameIn(std::string_view english, const LayoutOptions &options)
{
    // Any language other than German keeps the English name unchanged.
    if (options.language != terms::NameLanguage::german) {
        return std::string(english);
    }
    // The copy gives translate the null-terminated text it needs, which a string_view does not
    // promise; Qt returns that source text itself when the "Codes" context has no entry.
    const std::string key(english);
    return QCoreApplication::translate("Codes", key.c_str()).toStdString();
}

} // namespace

QString shortened(const QString &value)
{
    // Lengths count UTF-16 units, not characters, so a value of exactly longestValue units is kept
    // whole.
    if (value.size() <= longestValue) {
        return value;
    }
    qsizetype cut = longestValue;
    // Stepping back over a high surrogate keeps a surrogate pair from being split, so the cut text
    // never ends in half a character.
    if (value.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    // The count is the units dropped after the possible step back: with a cut at 200 units of a
    // 250-unit value it reports 50, in the default locale's digits.
    return value.left(cut) + QStringLiteral(" … ") +
           ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.cut"))
               .arg(QLocale().toString(static_cast<qlonglong>(value.size() - cut)));
}

namespace {

// Builds the layout of one tree; remembers which terms it has shown, so that each term shows
// once and those without a place of their own still show.
class Builder
{
public:
    // The builder keeps references to `tree` and `options`, so both must outlive it.
    Builder(const terms::TermTree &tree, const LayoutOptions &options)
        : m_tree(tree), m_options(options)
    {
        // Room for every term of a long invoice at once, rather than rehashing as it grows.
        m_shown.reserve(32 +
                        24 * std::min(options.lineLimit, tree.invoice.groupsOf("BG-25").size()));
    }

    // build moves the layout out of m_layout, so each Builder serves a single build.
    InvoiceLayout build(std::string_view xml);

private:
    QString name(std::string_view id) const
    {
        const std::optional<std::string_view> found = terms::termName(id, m_options.language);
        // A term or group the catalogue has no name for is labelled with its ID.
        return found ? qs(*found) : qs(id);
    }

    // The text a term shows, by its kind.
    QString valueText(const Term &term) const;
    // The kind of a term's value: looked up in the catalogue once per term ID, not once per
    // value of a long invoice.
    terms::DataType typeOf(std::string_view id) const
    {
        // The map keeps the view, not a copy of the ID, so the ID text it points at must live as
        // long as the builder.
        if (const auto found = m_types.find(id); found != m_types.end()) {
            return found->second;
        }
        const terms::TermInfo *info = terms::findTerm(id);
        // An ID missing from the catalogue is treated as text and shown as written.
        const terms::DataType type = info ? info->type : terms::DataType::text;
        m_types.emplace(id, type);
        return type;
    }
    QString decimalText(std::string_view text, int minFractionDigits) const;
    QString dateText(std::string_view text) const;

    Field field(const Term &term)
    {
        // Every field made here marks its term shown, which is what keeps rest from showing the
        // term again.
        m_shown.insert(&term);
        // The label stays empty; the overload below fills it with a column heading when the field
        // sits in a table.
        return {name(term.id), shortened(valueText(term)), qs(term.id), {}, term.line};
    }
    Field field(const Term &term, const QString &label)
    {
        // Used for table cells, where the label is the column's heading rather than the term's own
        // name.
        Field out = field(term);
        out.label = label;
        return out;
    }
    // A field for each occurrence of each of `ids` in `group`, in the order of `ids`.
    void take(std::vector<Field> &out, const Group *group,
              std::initializer_list<std::string_view> ids)
    {
        if (!group) {
            return;
        }
        // Fields follow the order of `ids`, and within one ID the order termsOf returns; take does
        // not consult m_shown, so only rest skips terms already shown.
        for (std::string_view id : ids) {
            for (const Term *term : group->termsOf(id)) {
                out.push_back(field(*term));
            }
        }
    }
    // The first occurrence of `id` in `group`, shown; nullptr when there is none.
    const Term *first(const Group *group, std::string_view id)
    {
        // Marks the term shown even when the caller builds no field of it (a note's subject used
        // as a label, a cell made by line's lambda), so rest leaves it out.
        const Term *term = group ? group->term(id) : nullptr;
        if (term) {
            m_shown.insert(term);
        }
        return term;
    }
    // A field for every term of `group` and its groups not shown yet, labelled with its name.
    void rest(std::vector<Field> &out, const Group *group)
    {
        if (!group) {
            return;
        }
        // A group's own terms come before those of its groups, depth first; a second rest over the
        // same group adds nothing, since each field marks its term.
        for (const Term &term : group->terms) {
            if (!m_shown.contains(&term)) {
                out.push_back(field(term));
            }
        }
        for (const Group &child : group->groups) {
            rest(out, &child);
        }
    }

    std::vector<Field> address(const Group *group)
    {
        std::vector<Field> out;
        // The list holds the address terms of all four parties at once, in the order address
        // lines, post code, city, subdivision and country; an address group holds only its own
        // party's terms, so the others add nothing.
        take(out, group, {"BT-35", "BT-50",  "BT-64",  "BT-75",  "BT-36",  "BT-51", "BT-65",
                          "BT-76", "BT-162", "BT-163", "BT-164", "BT-165", "BT-38", "BT-53",
                          "BT-67", "BT-78",  "BT-37",  "BT-52",  "BT-66",  "BT-77", "BT-39",
                          "BT-54", "BT-68",  "BT-79",  "BT-40",  "BT-55",  "BT-69", "BT-80"});
        return out;
    }

    void party(std::vector<Block> &out, BlockKind kind, std::string_view groupId,
               std::string_view addressId, std::string_view contactId);
    void references(std::vector<Block> &out);
    void delivery(std::vector<Block> &out);
    void notes(std::vector<Block> &out);
    void line(const Group &group, int depth, const terms::LineGroupIds &ids);
    void allowancesCharges(std::vector<Block> &out);
    void vatBreakdown(std::vector<Block> &out);
    void totals(std::vector<Block> &out);
    void payment(std::vector<Block> &out);
    void thirdParty(std::vector<Block> &out);
    void attachments(std::vector<Block> &out);

    const terms::TermTree &m_tree;
    const LayoutOptions &m_options;
    std::unordered_set<const Term *> m_shown;
    // The texts of numbers and codes already written, by their text as the file writes it.
    mutable std::unordered_map<std::string, QString> m_texts;
    mutable std::unordered_map<std::string_view, terms::DataType> m_types;
    InvoiceLayout m_layout;
};

QString Builder::decimalText(std::string_view text, int minFractionDigits) const
{
    // Long invoices write the same few prices, quantities and rates again and again.
    std::string key(model::trimXmlSpace(text));
    // The digit count joins the key as one character, so "19.00" asked for with 2 digits is keyed
    // "19.002" and the same text with 0 digits caches apart; this holds for counts 0 to 9, and
    // callers pass 0 or 2.
    key += static_cast<char>('0' + minFractionDigits);
    if (const auto found = m_texts.find(key); found != m_texts.end()) {
        return found->second;
    }
    // Digits with at most a sign and a point between digits are formatted; a number
    // written otherwise ("100.", "1e3", "+ 5") is shown as written.
    static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    const QString written = qs(model::trimXmlSpace(text));
    // A text that matches the pattern but that Decimal::fromString still rejects is also shown as
    // written.
    const std::optional<model::Decimal> value =
        plain.match(written).hasMatch() ? model::Decimal::fromString(model::trimXmlSpace(text))
                                        : std::nullopt;
    QString shown =
        value ? qs(inspector::formatExactNumber(*value, minFractionDigits, m_options.locale))
              : written;
    // The cache stores the shown text under the key built from the written text, so the formatting
    // work is done once per distinct number and digit count.
    m_texts.emplace(std::move(key), shown);
    return shown;
}

QString Builder::dateText(std::string_view text) const
{
    // Trimming first keeps surrounding XML white space from counting toward the ten characters
    // tested below.
    text = model::trimXmlSpace(text);
    const std::optional<model::Date> date = model::Date::fromIsoText(text);
    // A text that fromIsoText does not accept is shown as written.
    if (!date) {
        return qs(text);
    }
    const QString day = qs(inspector::formatIssueDate(*date, m_options.locale));
    // A date written with a time or zone after the day: the day, then all that was written.
    return text.size() > 10 ? day + QStringLiteral(" (") + qs(text) + QLatin1Char(')') : day;
}

QString Builder::valueText(const Term &term) const
{
    const std::string_view text = model::trimXmlSpace(term.value);
    const terms::DataType type = typeOf(term.id);
    QString out;
    // Amounts and unit prices show at least two fraction digits, quantities and percentages none
    // beyond those written.
    switch (type) {
    case terms::DataType::amount:
    case terms::DataType::unitPriceAmount:
        out = decimalText(text, 2);
        break;
    case terms::DataType::quantity:
    case terms::DataType::percentage:
        out = decimalText(text, 0);
        break;
    case terms::DataType::date:
        out = dateText(text);
        break;
    case terms::DataType::code: {
        // Codes are cached by term ID and code together, since the same code means different
        // things in different terms' lists, and BT-8 even depends on the syntax.
        std::string key = std::string(term.id) + '\n' + std::string(text);
        if (const auto found = m_texts.find(key); found != m_texts.end()) {
            out = found->second;
        } else {
            out = codeText(term.id, text, m_tree.syntax, m_options);
            m_texts.emplace(std::move(key), out);
        }
    } break;
    case terms::DataType::binaryObject: {
        // The content is the attachment itself, listed by name; its Base64 is not text.
        const std::optional<std::string> &file = term.filename();
        out = file ? qs(*file) : QString();
        if (term.mimeCode()) {
            // Gives "name (type)" with a file name, and "(type)" alone without one.
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') +
                   qs(*term.mimeCode()) + QLatin1Char(')');
        }
        break;
    }
    default:
        // Only the payment account identifier (BT-84) is grouped as an IBAN; all other text shows
        // as written.
        out = term.id == "BT-84" ? accountText(text) : qs(text);
        break;
    }
    // Attachments are excluded from the scheme suffix, since their text is only the file name and
    // type built above.
    if (const std::optional<std::string> &scheme = term.schemeIdentifier();
        scheme && type != terms::DataType::binaryObject) {
        const std::optional<CodeList> list = schemeListOf(term.id);
        std::optional<std::string> schemeName;
        if (list) {
            if (auto found = codelists::codeName(*list, model::trimXmlSpace(*scheme))) {
                schemeName = nameIn(*found, m_options);
            }
        }
        // The scheme follows after " · ", named where its list knows the code and bare otherwise,
        // and its version, if any, follows after a space.
        out += QStringLiteral(" · ") + withCode(schemeName, model::trimXmlSpace(*scheme));
        if (const std::optional<std::string> &version = term.schemeVersionIdentifier()) {
            out += QLatin1Char(' ') + qs(model::trimXmlSpace(*version));
        }
    }
    return out;
}

void Builder::party(std::vector<Block> &out, BlockKind kind, std::string_view groupId,
                    std::string_view addressId, std::string_view contactId)
{
    // A party the invoice does not carry adds no block at all.
    const Group *group = m_tree.invoice.group(groupId);
    if (!group) {
        return;
    }
    Block block{kind, name(groupId), {}, {}, {}, {}};
    // Like address, these ID lists name the terms of every party at once; a party group holds only
    // its own, so each block takes just its party's names, identifiers and electronic address.
    take(block.fields, group, {"BT-27", "BT-44", "BT-59", "BT-62", "BT-28", "BT-45", "BT-33"});
    const std::vector<Field> postal = address(group->group(addressId));
    block.fields.insert(block.fields.end(), postal.begin(), postal.end());
    take(block.fields, group,
         {"BT-31", "BT-48", "BT-63", "BT-32", "BT-30", "BT-47", "BT-61", "BT-29", "BT-46", "BT-60",
          "BT-34", "BT-49"});
    // The payee and the tax representative are called with no contact group ID, so this step is
    // skipped for them.
    if (!contactId.empty()) {
        take(block.fields, group->group(contactId),
             {"BT-41", "BT-56", "BT-42", "BT-57", "BT-43", "BT-58"});
    }
    // Anything left in the party group or its groups, including parts of the address or contact
    // not listed above, comes last under its own name.
    rest(block.fields, group);
    out.push_back(std::move(block));
}

void Builder::references(std::vector<Block> &out)
{
    const Group &top = m_tree.invoice;
    Block block{BlockKind::references,
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.references")),
                {},
                {},
                {},
                {}};
    take(
        block.fields, &top,
        {"BT-10", "BT-13", "BT-14", "BT-12", "BT-11", "BT-17", "BT-15", "BT-16", "BT-18", "BT-19"});
    // Each preceding invoice reference group adds its own fields in turn, followed by whatever
    // else that group holds.
    for (const Group *preceding : top.groupsOf("BG-3")) {
        take(block.fields, preceding, {"BT-25", "BT-26"});
        rest(block.fields, preceding);
    }
    if (const Group *process = top.group("BG-2")) {
        take(block.fields, process, {"BT-23", "BT-24"});
        rest(block.fields, process);
    }
    // Unlike the party and period blocks, this block is dropped when it would be empty.
    if (!block.fields.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::delivery(std::vector<Block> &out)
{
    const Group &top = m_tree.invoice;
    // The period and delivery blocks appear whenever their groups exist, even with no term in
    // them.
    if (const Group *period = top.group("BG-14")) {
        Block block{BlockKind::invoicePeriod, name("BG-14"), {}, {}, {}, {}};
        take(block.fields, period, {"BT-73", "BT-74"});
        rest(block.fields, period);
        out.push_back(std::move(block));
    }
    if (const Group *group = top.group("BG-13")) {
        Block block{BlockKind::delivery, name("BG-13"), {}, {}, {}, {}};
        take(block.fields, group, {"BT-70", "BT-72", "BT-71"});
        // The delivery address uses the same address ordering as the parties.
        const std::vector<Field> postal = address(group->group("BG-15"));
        block.fields.insert(block.fields.end(), postal.begin(), postal.end());
        rest(block.fields, group);
        out.push_back(std::move(block));
    }
}

void Builder::notes(std::vector<Block> &out)
{
    Block block{BlockKind::notes,
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.notes")),
                {},
                {},
                {},
                {}};
    for (const Group *note : m_tree.invoice.groupsOf("BG-1")) {
        // The subject is marked shown here and serves only as the label of each note text, so it
        // is not listed a second time.
        const Term *subject = first(note, "BT-21");
        for (const Term *text : note->termsOf("BT-22")) {
            Field f = field(*text);
            // The label is the subject code's full text (name and code), and empty when the note
            // has no subject.
            f.label = subject ? valueText(*subject) : QString();
            block.fields.push_back(std::move(f));
        }
        // A subject without any note text still shows, as a field of its own.
        if (subject && note->termsOf("BT-22").empty()) {
            block.fields.push_back(field(*subject));
        }
        rest(block.fields, note);
    }
    if (!block.fields.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::line(const Group &group, int depth, const terms::LineGroupIds &ids)
{
    TableLine row;
    row.depth = depth;
    // The cells are not marked shown here; every term passed in comes through first, which has
    // marked it already.
    const auto cell = [this](const Term *term) {
        return term ? Field{name(term->id),
                            shortened(valueText(*term)),
                            qs(term->id),
                            {},
                            term->line}
                    : Field{};
    };
    const Group *item = group.group(ids.item);
    const Group *price = group.group(ids.price);
    const Group *vat = group.group(ids.vat);
    row.position = cell(first(&group, "BT-126"));
    row.item = cell(first(item, "BT-153"));
    row.net = cell(first(&group, "BT-131"));
    // The unit follows the quantity only when a quantity exists; a unit alone is left to the
    // details below.
    if (const Term *quantity = first(&group, "BT-129")) {
        row.quantity = cell(quantity);
        if (const Term *unit = first(&group, "BT-130")) {
            row.quantity.value += QLatin1Char(' ') + valueText(*unit);
        }
    }
    row.price = cell(first(price, "BT-146"));
    // The table's VAT column is narrow: the category's code and the rate ("S 19 %"); the
    // category's name is in the VAT breakdown and in the cell's tooltip.
    const Term *category = first(vat, "BT-151");
    const Term *rate = first(vat, "BT-152");
    if (category || rate) {
        // The cell's term is the category's, or the rate's when no category is given, so the cell
        // links to a real value.
        row.vat = cell(category ? category : rate);
        QStringList parts;
        if (category) {
            // The raw code, not its named text, keeps the column narrow.
            parts << qs(model::trimXmlSpace(category->value));
        }
        if (rate) {
            parts << valueText(*rate) + QStringLiteral(" %");
        }
        row.vat.value = parts.join(QLatin1Char(' '));
    }
    // Terms that live in the item group and the line's own group go to the row's details in a
    // fixed order ahead of anything else.
    take(row.details, item, {"BT-154", "BT-155", "BT-156", "BT-157", "BT-158", "BT-159"});
    take(row.details, &group, {"BT-127", "BT-128", "BT-132", "BT-133"});
    if (const Group *period = group.group(ids.period)) {
        take(row.details, period, {"BT-134", "BT-135"});
    }
    // The base quantity shows with its unit's text after it, as the quantity cell does.
    if (const Term *base = first(price, "BT-149")) {
        Field f = field(*base);
        if (const Term *unit = first(price, "BT-150")) {
            f.value += QLatin1Char(' ') + valueText(*unit);
        }
        row.details.push_back(std::move(f));
    }
    take(row.details, price, {"BT-148", "BT-147"});
    for (const Group *allowance : group.groupsOf(ids.allowance)) {
        take(row.details, allowance, {"BT-136", "BT-138", "BT-137", "BT-139", "BT-140"});
    }
    for (const Group *charge : group.groupsOf(ids.charge)) {
        take(row.details, charge, {"BT-141", "BT-143", "BT-142", "BT-144", "BT-145"});
    }
    if (item) {
        for (const Group *attribute : item->groupsOf(ids.attribute)) {
            const Term *label = first(attribute, "BT-160");
            // Each attribute value is labelled with the attribute's name as written, not with the
            // catalogue name.
            for (const Term *value : attribute->termsOf("BT-161")) {
                Field f = field(*value);
                if (label) {
                    f.label = qs(model::trimXmlSpace(label->value));
                }
                row.details.push_back(std::move(f));
            }
            // A named attribute without any value still shows its name.
            if (label && attribute->termsOf("BT-161").empty()) {
                row.details.push_back(field(*label));
            }
        }
    }
    // Everything else of the line, but not its sub-invoice lines: those follow as rows.
    for (const Term &term : group.terms) {
        if (!m_shown.contains(&term)) {
            row.details.push_back(field(term));
        }
    }
    for (const Group &child : group.groups) {
        // Sub-invoice line groups are skipped here so their terms stay unshown until their own
        // rows take them.
        if (child.id != terms::subInvoiceLineGroupIds.line) {
            rest(row.details, &child);
        }
    }
    // The row is pushed before recursing, so sub-invoice lines follow their parent in the table
    // with their depth one greater.
    m_layout.lines.push_back(std::move(row));
    for (const Group *sub : group.groupsOf(terms::subInvoiceLineGroupIds.line)) {
        line(*sub, depth + 1, terms::subInvoiceLineGroupIds);
    }
}

void Builder::allowancesCharges(std::vector<Block> &out)
{
    const QString allowanceWord = name("BG-20");
    const QString chargeWord = name("BG-21");
    Block block{BlockKind::allowancesCharges,
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.allowances_charges")),
                {},
                {},
                {},
                {}};
    block.columns = {ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.kind")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.reason")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.base_amount")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.percentage")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.vat")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.amount"))};
    // One lambda serves both allowances and charges: the caller passes the kind word and the term
    // IDs that fill the six columns.
    const auto add = [&](const Group *group, const QString &kind, std::string_view amountId,
                         std::string_view baseId, std::string_view percentId,
                         std::string_view categoryId, std::string_view rateId,
                         std::string_view reasonId, std::string_view codeId) {
        std::vector<Field> row(6);
        // The kind cell carries the group's ID and line, so a row without an amount still points
        // at its group's element.
        row[0] = {block.columns[0], kind, qs(group->id), {}, group->line};
        // A missing term leaves that cell empty; a present one gets the column heading as its
        // label and the suffix after its text.
        const auto put = [&](std::size_t column, const Term *term, const QString &suffix = {}) {
            if (term) {
                row[column] = field(*term, block.columns[static_cast<qsizetype>(column)]);
                row[column].value += suffix;
            }
        };
        const Term *reason = first(group, reasonId);
        const Term *code = first(group, codeId);
        // A reason text wins the cell, with the reason code after " · "; the code fills the cell
        // alone only when no text is given.
        if (reason) {
            put(1, reason);
            if (code) {
                row[1].value += QStringLiteral(" · ") + valueText(*code);
            }
        } else {
            put(1, code);
        }
        put(2, first(group, baseId));
        put(3, first(group, percentId), QStringLiteral(" %"));
        const Term *category = first(group, categoryId);
        const Term *rate = first(group, rateId);
        // The category's text and the rate share one cell, or the rate alone with its percent
        // sign.
        if (category) {
            put(4, category);
            if (rate) {
                row[4].value += QLatin1Char(' ') + valueText(*rate) + QStringLiteral(" %");
            }
        } else {
            put(4, rate, QStringLiteral(" %"));
        }
        put(5, first(group, amountId));
        std::vector<Field> details;
        rest(details, group);
        // rows and rowDetails grow together, so the details of a row share its index.
        block.rows.push_back(std::move(row));
        block.rowDetails.push_back(std::move(details));
    };
    for (const Group *group : m_tree.invoice.groupsOf("BG-20")) {
        add(group, allowanceWord, "BT-92", "BT-93", "BT-94", "BT-95", "BT-96", "BT-97", "BT-98");
    }
    for (const Group *group : m_tree.invoice.groupsOf("BG-21")) {
        add(group, chargeWord, "BT-99", "BT-100", "BT-101", "BT-102", "BT-103", "BT-104", "BT-105");
    }
    if (!block.rows.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::vatBreakdown(std::vector<Block> &out)
{
    Block block{BlockKind::vatBreakdown, name("BG-23"), {}, {}, {}, {}};
    block.columns = {ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.vat_category")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.vat_rate")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.taxable_amount")),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.vat_amount"))};
    // Each breakdown group makes one four-column row, even if every cell of it stays empty.
    for (const Group *group : m_tree.invoice.groupsOf("BG-23")) {
        std::vector<Field> row(4);
        const auto put = [&](std::size_t column, const Term *term, const QString &suffix = {}) {
            if (term) {
                row[column] = field(*term, block.columns[static_cast<qsizetype>(column)]);
                row[column].value += suffix;
            }
        };
        put(0, first(group, "BT-118"));
        put(1, first(group, "BT-119"), QStringLiteral(" %"));
        put(2, first(group, "BT-116"));
        put(3, first(group, "BT-117"));
        std::vector<Field> details;
        // The exemption reason text and code go to the row's details, before any other leftovers.
        take(details, group, {"BT-120", "BT-121"});
        rest(details, group);
        block.rows.push_back(std::move(row));
        block.rowDetails.push_back(std::move(details));
    }
    if (!block.rows.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::totals(std::vector<Block> &out)
{
    const Group *group = m_tree.invoice.group("BG-22");
    // Without the totals group no block is made, and the currency is not shown here either.
    if (!group) {
        return;
    }
    Block block{BlockKind::totals, name("BG-22"), {}, {}, {}, {}};
    take(
        block.fields, group,
        {"BT-106", "BT-107", "BT-108", "BT-109", "BT-110", "BT-111", "BT-112", "BT-113", "BT-114"});
    for (const Term *due : group->termsOf("BT-115")) {
        Field f = field(*due);
        // The credit note flag is set at the start of build, before the totals are laid out, so
        // the amount due can be relabelled here.
        if (m_layout.creditNote) {
            f.label = ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.amount_credited"));
        }
        block.fields.push_back(std::move(f));
    }
    rest(block.fields, group);
    // The currency once, beside the totals: BT-111 is in the VAT accounting currency.
    const Term *currency = m_tree.invoice.term("BT-5");
    const Term *vatCurrency = m_tree.invoice.term("BT-6");
    // Every field of the block gets the currency, leftovers included; a field with an empty value
    // gets none.
    for (Field &f : block.fields) {
        // BT-111 takes the VAT accounting currency (BT-6) and gets no currency when that term is
        // missing; all others take the invoice currency (BT-5).
        const Term *of = f.term == QLatin1String("BT-111") ? vatCurrency : currency;
        if (of && !f.value.isEmpty()) {
            f.value += QLatin1Char(' ') + qs(model::trimXmlSpace(of->value));
        }
    }
    out.push_back(std::move(block));
}

void Builder::payment(std::vector<Block> &out)
{
    const Group &top = m_tree.invoice;
    Block block{BlockKind::payment,
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.payment")),
                {},
                {},
                {},
                {}};
    take(block.fields, &top, {"BT-9", "BT-20"});
    // Each payment means group lists its own transfers, card and direct debit, in that order,
    // before its leftovers.
    for (const Group *means : top.groupsOf("BG-16")) {
        take(block.fields, means, {"BT-81", "BT-82", "BT-83"});
        for (const Group *transfer : means->groupsOf("BG-17")) {
            take(block.fields, transfer, {"BT-84", "BT-85", "BT-86"});
            rest(block.fields, transfer);
        }
        take(block.fields, means->group("BG-18"), {"BT-87", "BT-88"});
        take(block.fields, means->group("BG-19"), {"BT-89", "BT-90", "BT-91"});
        rest(block.fields, means);
    }
    if (!block.fields.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::thirdParty(std::vector<Block> &out)
{
    Block block{BlockKind::thirdPartyPayments, name("BG-DEX-09"), {}, {}, {}, {}};
    // All groups of this ID share one block, dropped when it is empty.
    for (const Group *group : m_tree.invoice.groupsOf("BG-DEX-09")) {
        take(block.fields, group, {"BT-DEX-001", "BT-DEX-003", "BT-DEX-002"});
        rest(block.fields, group);
    }
    if (!block.fields.empty()) {
        out.push_back(std::move(block));
    }
}

void Builder::attachments(std::vector<Block> &out)
{
    Block block{BlockKind::attachments, name("BG-24"), {}, {}, {}, {}};
    block.columns = {name("BT-122"), name("BT-123"),
                     ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.attachment"))};
    for (const Group *group : m_tree.invoice.groupsOf("BG-24")) {
        std::vector<Field> row(3);
        // Each attachment makes one three-column row; its cells stay empty for terms it lacks.
        if (const Term *reference = first(group, "BT-122")) {
            row[0] = field(*reference, block.columns[0]);
        }
        if (const Term *description = first(group, "BT-123")) {
            row[1] = field(*description, block.columns[1]);
        }
        // The attached file wins the third column; when both are present, the location is not
        // marked shown, so rest lists it in the row's details.
        if (const Term *file = first(group, "BT-125")) {
            row[2] = field(*file, block.columns[2]);
        } else if (const Term *location = first(group, "BT-124")) {
            row[2] = field(*location, block.columns[2]);
        }
        std::vector<Field> details;
        rest(details, group);
        block.rows.push_back(std::move(row));
        block.rowDetails.push_back(std::move(details));
    }
    if (!block.rows.empty()) {
        out.push_back(std::move(block));
    }
}

InvoiceLayout Builder::build(std::string_view xml)
{
    const Group &top = m_tree.invoice;
    // Marking the type shown first lets it take its place after the number and issue date in the
    // heading.
    const Term *type = first(&top, "BT-3");
    // invoiceTitle reads BT-3 again on its own, so the credit note flag needs no shown type.
    const InvoiceTitle named = invoiceTitle(m_tree);
    m_layout.creditNote = named.creditNote;
    m_layout.title = named.title;
    m_layout.number = named.number;
    take(m_layout.heading, &top, {"BT-1", "BT-2"});
    if (type) {
        m_layout.heading.push_back(field(*type));
    }
    take(m_layout.heading, &top, {"BT-7", "BT-8", "BT-5", "BT-6"});

    party(m_layout.before, BlockKind::seller, "BG-4", "BG-5", "BG-6");
    party(m_layout.before, BlockKind::buyer, "BG-7", "BG-8", "BG-9");
    party(m_layout.before, BlockKind::payee, "BG-10", {}, {});
    party(m_layout.before, BlockKind::taxRepresentative, "BG-11", "BG-12", {});
    references(m_layout.before);
    delivery(m_layout.before);
    notes(m_layout.before);

    m_layout.lineColumns = {
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.position")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.item")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.quantity")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.unit_price")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.vat")),
        ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.net_amount")),
    };
    // Only top-level invoice line groups count; sub-invoice lines come in through line itself and
    // are not counted.
    std::size_t count = 0;
    for (const Group &group : top.groups) {
        if (group.id != terms::invoiceLineGroupIds.line) {
            continue;
        }
        // With a limit of 2, the third invoice line finds count at 2 and ends the build: two rows,
        // partial set, and none of the blocks after the lines; a limit of 0 gives no rows at all.
        if (count++ == m_options.lineLimit) {
            m_layout.partial = true;
            return std::move(m_layout);
        }
        line(group, 0, terms::invoiceLineGroupIds);
    }

    allowancesCharges(m_layout.after);
    vatBreakdown(m_layout.after);
    totals(m_layout.after);
    payment(m_layout.after);
    thirdParty(m_layout.after);
    attachments(m_layout.after);

    // Terms of the invoice itself that no block above has taken, and groups it did not
    // visit (none, as long as every group of the catalogue has its block above).
    Block more{BlockKind::furtherTerms,
               ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.more_terms")),
               {},
               {},
               {},
               {}};
    // This runs after every block so it collects only leftovers; it walks every group, invoice
    // lines included, whose terms are already shown by now.
    rest(more.fields, &top);
    if (!more.fields.empty()) {
        m_layout.after.push_back(std::move(more));
    }

    Block other{BlockKind::otherData,
                ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.other_data")),
                {},
                {},
                {},
                {}};
    // Other data is read from the XML text itself, not from the term tree.
    other.fields = otherData(m_tree, xml);
    if (!other.fields.empty()) {
        m_layout.after.push_back(std::move(other));
    }
    return std::move(m_layout);
}

} // namespace

bool isCreditNoteType(std::string_view code)
{
    // The code is trimmed first, so surrounding white space does not hide a credit note type.
    return isOneOf(model::trimXmlSpace(code),
                   {"81", "83", "261", "262", "296", "308", "381", "396", "420", "458", "532"});
}

InvoiceTitle invoiceTitle(const terms::TermTree &tree)
{
    InvoiceTitle out;
    const Term *type = tree.invoice.term("BT-3");
    // An invoice without a type code counts as an invoice, not a credit note.
    out.creditNote = type && isCreditNoteType(type->value);
    out.title = out.creditNote
                    ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.credit_note"))
                    : ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.invoice"));
    if (const Term *number = tree.invoice.term("BT-1")) {
        out.number = qs(model::trimXmlSpace(number->value));
    }
    if (const Term *issued = tree.invoice.term("BT-2")) {
        out.issueDate = qs(model::trimXmlSpace(issued->value));
    }
    const QString pattern =
        out.creditNote
            ? ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.credit_note_numbered"))
            : ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.invoice_numbered"));
    // Without the text tables the key shows itself, followed by the number.
    out.numbered = out.number.isEmpty() ? out.title
                   : pattern.contains(QLatin1String("%1"))
                       ? pattern.arg(out.number)
                       : pattern + QLatin1Char(' ') + out.number;
    return out;
}

std::size_t InvoiceLayout::appendixIndex() const
{
    // Blocks before this index are the rendering's main part; with five blocks and other data last
    // it returns 4, and without other data it returns 5.
    return !after.empty() && after.back().kind == BlockKind::otherData ? after.size() - 1
                                                                       : after.size();
}

InvoiceLayout layOutInvoice(const terms::TermTree &tree, std::string_view xml,
                            const LayoutOptions &options)
{
    // The builder is a temporary, so each call starts with no shown terms and empty caches.
    return Builder(tree, options).build(xml);
}

QString codeText(std::string_view term, std::string_view code, terms::TermSyntax syntax,
                 const LayoutOptions &options)
{
    // Trimming first makes the name lookups and the code shown beside the name agree on the code.
    code = model::trimXmlSpace(code);
    if (isCountryTerm(term)) {
        return withCode(codelists::countryName(code, options.locale), code);
    }
    if (isOneOf(term, {"BT-5", "BT-6"})) {
        return withCode(codelists::currencyName(code, options.locale), code);
    }
    // Country and currency terms have been handled above, so a missing list here means a free
    // code, shown as written.
    const std::optional<CodeList> list = codeListOf(term, syntax);
    if (!list) {
        return qs(code);
    }
    const std::optional<std::string_view> english = codelists::codeName(*list, code);
    // A code the list does not know shows bare, and a known one shows its name in the options'
    // language with the code after it.
    return withCode(english ? std::optional<std::string>(nameIn(*english, options)) : std::nullopt,
                    code);
}

QString accountText(std::string_view account)
{
    const QString text = qs(model::trimXmlSpace(account));
    // An IBAN: two letters, two check digits, then letters and digits, without blanks.
    static const QRegularExpression iban(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!iban.match(text).hasMatch()) {
        return text;
    }
    QString grouped;
    // The text is split into groups of four from the left, so a 22-character IBAN becomes five
    // groups of four and a last group of two.
    for (qsizetype at = 0; at < text.size(); at += 4) {
        if (at > 0) {
            grouped += QLatin1Char(' ');
        }
        grouped += text.mid(at, 4);
    }
    return grouped;
}

} // namespace vellora::render
