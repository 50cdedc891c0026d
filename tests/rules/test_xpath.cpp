// SPDX-License-Identifier: MIT
#include "rules/exprfacts.h"
#include "rules/functiontable.h"
#include "rules/xpath.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace vellora::rules;

namespace {

// One invoice-like document serves every row; each expression is evaluated with the root
// element (or the element a row names) as context.
constexpr const char *fixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
         xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
         xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2">
  <cbc:Tenth>0.1</cbc:Tenth>
  <cbc:Fifth>0.2</cbc:Fifth>
  <cbc:Amount currencyID="EUR">12.50</cbc:Amount>
  <cbc:AmountText>12.5</cbc:AmountText>
  <cbc:Letters>abc</cbc:Letters>
  <cbc:Padded>  a   b  </cbc:Padded>
  <cbc:Umlaut>äß</cbc:Umlaut>
  <cbc:True>true</cbc:True>
  <cbc:Upper>TRUE</cbc:Upper>
  <cbc:Start>2024-03-01</cbc:Start>
  <cbc:End>2024-02-30</cbc:End>
  <cbc:Percent>19</cbc:Percent>
  <cbc:Note>  Texts longer than thirty bytes   are   kept apart  </cbc:Note>
  <cbc:Name>An item name of more than thirty bytes</cbc:Name>
  <cbc:Pieces>A text in two pieces, <![CDATA[the second of them in CDATA]]></cbc:Pieces>
  <cac:Line><cbc:ID>1</cbc:ID><cbc:Net>10.005</cbc:Net><cbc:Code>S</cbc:Code></cac:Line>
  <cac:Line><cbc:ID>2</cbc:ID><cbc:Net>-2.5</cbc:Net><cbc:Code>Z</cbc:Code></cac:Line>
  <cac:Line><cbc:ID>3</cbc:ID><cbc:Net>0.1</cbc:Net><cbc:Code>S</cbc:Code>
    <cac:Line><cbc:ID>3.1</cbc:ID></cac:Line></cac:Line>
</Invoice>)";

const Namespaces namespaces = {
    {"cbc", "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"},
    {"cac", "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"},
    {"ubl", "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"},
    {"xs", "http://www.w3.org/2001/XMLSchema"},
};

struct Document
{
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> xml;
    Tree tree;

    explicit Document(const char *text)
        : xml(xmlReadMemory(text, static_cast<int>(std::char_traits<char>::length(text)), nullptr,
                            "UTF-8", 0),
              xmlFreeDoc),
          tree(xmlDocGetRootElement(xml.get()))
    {}
};

// The value as a row writes it: each item as "type value", nodes as "<local-name>",
// attributes as "@name", joined by ", ". An error as "error CODE".
std::string render(const Tree &tree, const Sequence &sequence)
{
    std::string out;
    for (const Item &item : sequence) {
        if (!out.empty()) {
            out += ", ";
        }
        switch (item.type) {
        case ItemType::node:
            out += item.attribute
                       ? "@" + std::string(reinterpret_cast<const char *>(item.attribute->name))
                       : "<" + std::string(tree.localName(item.element)) + ">";
            break;
        case ItemType::untyped:
            out += "untyped '" + std::string(item.text) + "'";
            break;
        case ItemType::string:
            out += "'" + std::string(item.text) + "'";
            break;
        case ItemType::boolean:
            out += item.truth ? "true" : "false";
            break;
        case ItemType::integer:
            out += "integer " + item.number.toString();
            break;
        case ItemType::decimal:
            out += "decimal " + item.number.toString();
            break;
        case ItemType::dbl: {
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, item.real).ptr;
            out += "double " + std::string(buffer, end);
            break;
        }
        case ItemType::date:
            out += "date " + std::to_string(item.minutes / 1440);
            break;
        }
    }
    return out;
}

std::string evaluate(const Document &document, const char *expression, std::uint32_t context = 1)
{
    std::variant<XPath, std::string> parsed = XPath::parse(expression, namespaces);
    if (const auto *problem = std::get_if<std::string>(&parsed)) {
        return "unreadable: " + *problem;
    }
    Evaluator evaluator(document.tree);
    try {
        return render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), context));
    } catch (const EvaluationError &error) {
        return "error " + error.code;
    }
}

struct Case
{
    const char *name;
    const char *expression;
    const char *expected;
};

class XPathValue : public testing::TestWithParam<Case>
{};

TEST_P(XPathValue, isTheValueXPath2Gives)
{
    static const Document document(fixture);
    EXPECT_EQ(evaluate(document, GetParam().expression), GetParam().expected)
        << GetParam().expression;
}

const Case cases[] = {
    // Untyped text against a number is read as a double: 0.1 + 0.2 is not 0.3 there ...
    {"untypedArithmeticIsDouble", "cbc:Tenth + cbc:Fifth", "double 0.30000000000000004"},
    {"untypedSumIsNotPointThree", "cbc:Tenth + cbc:Fifth = 0.3", "false"},
    // ... while xs:decimal arithmetic is exact.
    {"decimalSumIsPointThree", "xs:decimal(cbc:Tenth) + xs:decimal(cbc:Fifth) = 0.3", "true"},
    {"decimalLiteralsAreExact", "0.1 + 0.2", "decimal 0.3"},
    {"sumOfDecimalsIsExact", "sum(cac:Line/xs:decimal(cbc:Net))", "decimal 7.605"},
    {"sumOfUntypedIsDouble", "sum((cbc:Tenth, cbc:Fifth)) = 0.3", "false"},
    {"sumOfNothingIsIntegerZero", "sum(cbc:Missing)", "integer 0"},
    {"integerArithmeticStaysInteger", "count(cac:Line) * 10 - 1", "integer 29"},
    {"untypedEqualsNumber", "cbc:Amount = 12.5", "true"},
    // Two untyped values compare as strings: 12.50 and 12.5 differ.
    {"untypedAgainstUntypedIsText", "cbc:Amount = cbc:AmountText", "false"},
    {"untypedAgainstStringIsText", "cbc:Amount = '12.5'", "false"},
    {"generalComparisonIsExistential", "cac:Line/cbc:Code = 'Z'", "true"},
    {"notEqualIsExistentialToo", "cac:Line/cbc:Code != 'S'", "true"},
    {"emptyNeverEquals", "cbc:Missing = 1", "false"},
    {"emptyNeverDiffers", "cbc:Missing != 1", "false"},
    {"notOfEmptyComparison", "not(cbc:Missing = 1)", "true"},
    {"arithmeticWithEmptyIsEmpty", "cbc:Missing + 1", ""},
    {"valueComparisonWithEmptyIsEmpty", "cbc:Missing eq 1", ""},
    {"valueComparisonOfCount", "count(cac:Line) eq 3", "true"},
    {"valueComparisonOfUntypedIsText", "cbc:Percent eq '19'", "true"},
    {"untypedNotANumberIsAnError", "cbc:Letters > 0", "error FORG0001"},
    {"decimalOfTextIsAnError", "xs:decimal(cbc:Letters)", "error FORG0001"},
    {"decimalWithExponentIsAnError", "xs:decimal('1E3')", "error FORG0001"},
    {"decimalOfEmptyIsEmpty", "xs:decimal(cbc:Missing)", ""},
    {"decimalOfSeveralIsAnError", "xs:decimal(cac:Line/cbc:Net)", "error XPTY0004"},
    {"decimalTrimsAndKeepsValue", "xs:decimal(cbc:Amount)", "decimal 12.5"},
    {"integerCutsTowardsZero", "xs:integer(xs:decimal('-2.5'))", "integer -2"},
    {"integerOfAFractionTextIsAnError", "xs:integer('2.5')", "error FORG0001"},
    // round() takes halves towards positive infinity.
    {"roundHalfUp", "round(2.5)", "decimal 3"},
    {"roundNegativeHalfUp", "round(-2.5)", "decimal -2"},
    {"roundDecimalOfText", "round(xs:decimal(cac:Line[2]/cbc:Net))", "decimal -2"},
    {"roundCentsOfLine", "round(xs:decimal(cac:Line[1]/cbc:Net) * 100) div 100", "decimal 10.01"},
    {"roundDouble", "round(cac:Line[2]/cbc:Net)", "double -2"},
    {"roundDoubleHalfUpPositive", "round(cbc:Amount)", "double 13"},
    {"integerDivisionIsDecimal", "10 div 4", "decimal 2.5"},
    {"divisionKeepsEighteenDigits", "1 div 3", "decimal 0.333333333333333333"},
    {"decimalDivisionByZeroIsAnError", "1 div 0", "error FOAR0001"},
    {"doubleDivisionByZeroIsInfinite", "cbc:Percent div 0", "double inf"},
    {"absOfDecimal", "abs(xs:decimal(cac:Line[2]/cbc:Net))", "decimal 2.5"},
    {"percentOfAmount", "xs:decimal(cbc:Amount) * (xs:decimal(cbc:Percent) div 100)",
     "decimal 2.375"},
    // Dates.
    {"datesCompare", "xs:date(cbc:Start) >= xs:date('2024-02-29')", "true"},
    {"impossibleDateIsAnError", "xs:date(cbc:End)", "error FORG0001"},
    // Booleans: untyped text against a boolean is cast, and must be a boolean's text.
    {"untypedTrueEqualsTrue", "cbc:True = true()", "true"},
    {"upperCaseTrueIsAnError", "cbc:Upper = true()", "error FORG0001"},
    {"castAsBoolean", "(cbc:True cast as xs:boolean) = true()", "true"},
    {"booleanOfSeveralNodes", "boolean(cac:Line)", "true"},
    {"truthOfSeveralValuesIsAnError", "not((1, 2))", "error FORG0006"},
    // Strings.
    {"normalizeSpace", "normalize-space(cbc:Padded)", "'a b'"},
    {"upperCaseBeyondAscii", "upper-case(cbc:Umlaut)", "'ÄSS'"},
    {"stringLengthCountsCharacters", "string-length(cbc:Umlaut)", "integer 2"},
    {"substringAfter", "substring-after(cbc:Amount, '.')", "'50'"},
    {"substringBeforeMissing", "substring-before(cbc:Amount, ',')", "''"},
    {"substringRoundsPositions", "substring('12345', 1.5, 2.6)", "'234'"},
    {"concatOfEmpty", "concat('a', cbc:Missing, 'b')", "'ab'"},
    {"wordListHit", "contains(' S Z E ', concat(' ', cac:Line[2]/cbc:Code, ' '))", "true"},
    {"wordListMiss", "contains(' S Z E ', concat(' ', 'AE', ' '))", "false"},
    {"wordListTwoWords", "contains(' S Z E ', concat(' ', 'S Z', ' '))", "true"},
    {"wordListEmptyWord", "contains(' S Z E ', concat(' ', '', ' '))", "false"},
    {"wordListLongFirst",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'AD', ' '))",
     "true"},
    {"wordListLongLast",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'CD', ' '))",
     "true"},
    {"wordListLongMiddle",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'BQ', ' '))",
     "true"},
    {"wordListLongPrefixOfWord",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'A', ' '))",
     "false"},
    {"wordListLongWordAndMore",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'CDX', ' '))",
     "false"},
    {"wordListLongMiss",
     "contains(' AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM "
     "BN BO BQ BR BS BT BV BW BY BZ CA CC CD ', concat(' ', 'ZZ', ' '))",
     "false"},
    {"wordListDoubleBlanks", "contains(' S  Z ', concat(' ', 'Z', ' '))", "true"},
    // Texts beyond what an item holds in place: the document's, computed, compared.
    {"longTextNormalized", "normalize-space(cbc:Note)",
     "'Texts longer than thirty bytes are kept apart'"},
    {"longTextLength", "string-length(cbc:Note)", "integer 53"},
    {"longTextsJoined", "string-length(concat(cbc:Note, normalize-space(cbc:Note)))", "integer 98"},
    {"longTextEqualsItself", "cbc:Note = cbc:Note", "true"},
    {"longTextAgainstLiteral",
     "normalize-space(cbc:Note) = 'Texts longer than thirty bytes are kept apart'", "true"},
    {"longTextUpperCase", "upper-case(normalize-space(cbc:Note))",
     "'TEXTS LONGER THAN THIRTY BYTES ARE KEPT APART'"},
    {"longTextPart", "substring-after(cbc:Note, 'thirty')", "' bytes   are   kept apart  '"},
    {"longTextAsString", "string(cbc:Note) = xs:string(cbc:Note)", "true"},
    {"longTextAlreadyNormal", "normalize-space(cbc:Name)",
     "'An item name of more than thirty bytes'"},
    {"longTextBefore", "substring-before(cbc:Note, 'apart')",
     "'  Texts longer than thirty bytes   are   kept '"},
    {"textInPiecesNormal", "normalize-space(cbc:Pieces)",
     "'A text in two pieces, the second of them in CDATA'"},
    {"textInPiecesPart", "substring-after(cbc:Pieces, 'A text')",
     "' in two pieces, the second of them in CDATA'"},
    {"textInPiecesBefore", "substring-before(cbc:Pieces, ' CDATA')",
     "'A text in two pieces, the second of them in'"},
    {"matchesDigits", "matches(cbc:Start, '^\\d{4}-\\d{2}-\\d{2}$')", "true"},
    // matches() with XPath's meaning of a pattern, where an ECMAScript engine over bytes
    // would answer otherwise: a search, anchors at the ends of the whole text, "." not a line
    // break, escapes as XPath defines them, and characters, not bytes.
    {"matchesSearches", "matches('abc', 'b')", "true"},
    {"matchesStartOfText", "matches('abc', '^b')", "false"},
    {"matchesEndOfText", "matches('abc', 'c$')", "true"},
    {"matchesNoLineStart", "matches('a\nb', '^b')", "false"},
    {"matchesNoLineEnd", "matches('a\nb', 'a$')", "false"},
    {"matchesDotNotLineFeed", "matches('a\nb', 'a.b')", "false"},
    {"matchesDotNotReturn", "matches('a\rb', 'a.b')", "false"},
    {"matchesDotLineSeparator",
     "matches('a\xE2\x80\xA8"
     "b', '^a.b$')",
     "true"},
    {"matchesDotIsACharacter", "matches('\xC3\xA4\xC3\x9F', '^..$')", "true"},
    {"matchesClassOfCharacters", "matches('\xC3\xB6', '^[\xC3\xA4\xC3\xB6\xC3\xBC]$')", "true"},
    {"matchesDigitOfAnyScript", "matches('\xD9\xA3', '^\\d$')", "true"},
    {"matchesSuperscriptNoDigit", "matches('\xC2\xB2', '\\d')", "false"},
    {"matchesNotDigit", "matches('\xD9\xA3', '\\D')", "false"},
    {"matchesBlankIsXmlSpace", "matches(' \t', '^\\s+$')", "true"},
    {"matchesNoBreakSpaceNotBlank", "matches('\xC2\xA0', '\\s')", "false"},
    {"matchesNoBreakSpaceNotBlankNegated", "matches('\xC2\xA0', '^\\S$')", "true"},
    {"matchesWordLetter", "matches('\xC3\xA9', '^\\w$')", "true"},
    {"matchesUnderscoreNoWord", "matches('_', '\\w')", "false"},
    {"matchesHyphenNoWord", "matches('-', '^\\W$')", "true"},
    {"matchesCategory", "matches('\xC3\x89', '^\\p{Lu}$')", "true"},
    {"matchesCategoryMiss", "matches('\xC3\xA9', '\\p{Lu}')", "false"},
    {"matchesCategoryNegated", "matches('\xC3\xA9', '^\\P{Lu}$')", "true"},
    {"matchesCategoryGroup", "matches('\xC3\xA9', '^\\p{L}$')", "true"},
    {"matchesCategoryInClass",
     "matches('\xC3\xA9"
     "1', '^[\\p{Ll}0-9]+$')",
     "true"},
    {"matchesEscapedDot", "matches('a.b', '^a\\.b$')", "true"},
    {"matchesEscapedDotMiss", "matches('axb', '^a\\.b$')", "false"},
    {"matchesEscapedHyphenInClass", "matches('a-b', '^a[\\-]b$')", "true"},
    {"matchesEscapedDollar", "matches('a$', 'a\\$')", "true"},
    {"matchesEscapedPlus", "matches('1+1', '^1\\+1$')", "true"},
    {"matchesEscapedLineFeed", "matches('a\nb', 'a\\nb')", "true"},
    {"matchesBackReference", "matches('abab', '^(ab)\\1$')", "true"},
    {"matchesDatePattern",
     "matches('20240131', '^\\s*(\\d{4})(1[0-2]|0[1-9]){1}(3[01]|[12][0-9]|0[1-9]){1}\\s*$')",
     "true"},
    {"matchesDatePatternMonth13",
     "matches('20241331', '^\\s*(\\d{4})(1[0-2]|0[1-9]){1}(3[01]|[12][0-9]|0[1-9]){1}\\s*$')",
     "false"},
    {"matchesComputedPattern", "matches('abc', concat('^', 'a'))", "true"},
    {"matchesComputedPatternInvalid", "matches('a', concat('[', 'a'))", "error FORX0002"},
    {"matchesOpenClass", "matches('a', '[a')", "unreadable: bad pattern [a"},
    {"matchesUnknownEscape", "matches('a', '\\q')", "unreadable: bad pattern \\q"},
    {"matchesSubtractionRefused", "matches('b', '[a-z-[aeiou]]')",
     "unreadable: bad pattern [a-z-[aeiou]]"},
    {"nameHasThePrefix", "name(cbc:Amount)", "'cbc:Amount'"},
    {"localName", "local-name(cbc:Amount)", "'Amount'"},
    {"endsWithName", "ends-with(name(cbc:Amount), 'Amount')", "true"},
    {"distinctValues", "count(distinct-values(cac:Line/cbc:Code))", "integer 2"},
    // Paths, predicates and axes.
    {"positionalPredicate", "cac:Line[2]/cbc:ID", "<ID>"},
    {"positionalPredicateValue", "string(cac:Line[2]/cbc:ID)", "'2'"},
    {"lastInPredicate", "string(cac:Line[last()]/cbc:ID)", "'3'"},
    {"filterOfWholePath", "string((//cbc:ID)[4])", "'3.1'"},
    {"predicatePerParent", "count(//cac:Line/cbc:ID[1])", "integer 4"},
    {"descendants", "count(//cac:Line)", "integer 4"},
    {"descendantsOfUnion", "count(//(cbc:Code | cbc:Percent))", "integer 4"},
    {"unionRemovesDuplicates", "count(cac:Line | cac:Line[1])", "integer 3"},
    {"parentStep", "local-name(cbc:Amount/..)", "'Invoice'"},
    {"ancestorStep", "count(//cbc:ID[. = '3.1']/ancestor::cac:Line)", "integer 2"},
    {"selfStep", "count(cbc:Amount/self::cbc:Amount)", "integer 1"},
    {"precedingStep", "count(//cbc:Code[not(preceding::cbc:Code/. = .)])", "integer 2"},
    {"attribute", "cbc:Amount/@currencyID = 'EUR'", "true"},
    // Paths of child steps walked down from the context: every node, or the first decides.
    {"childPathInOrder", "cac:Line/cbc:Code", "<Code>, <Code>, <Code>"},
    {"childPathAttributes", "count(cac:Line/cbc:Net/@currencyID | cbc:Amount/@currencyID)",
     "integer 1"},
    {"childPathExists", "exists(cac:Line/cac:Line/cbc:ID)", "true"},
    {"childPathEmpty", "empty(cac:Line/cbc:Missing)", "true"},
    {"childPathNot", "not(cac:Line/cbc:Net)", "false"},
    {"childPathAsCondition", "cac:Line/cbc:Net and cbc:Missing/cbc:ID", "false"},
    {"childPathPositionPerParent", "count(cac:Line/cbc:ID[1])", "integer 3"},
    {"childPathConditionAtTheEnd", "count(cac:Line/cbc:Code[. = 'S'])", "integer 2"},
    // A condition that fails on a later node fails the path, even where the first node
    // would answer whether there is one.
    {"childPathLaterConditionFails", "exists(cac:Line/cbc:Code[. = 'S' or xs:integer(.) = 0])",
     "error FORG0001"},
    {"attributesFromTheRoot", "count(//@currencyID)", "integer 1"},
    {"absolutePath", "count(/ubl:Invoice/cac:Line)", "integer 3"},
    {"rootOfAnyName", "count(/*/cac:Line)", "integer 3"},
    {"valuesFromAPath", "cac:Line/xs:decimal(cbc:Net)",
     "decimal 10.005, decimal -2.5, decimal 0.1"},
    // Quantifiers, for, if.
    {"everyHolds", "every $c in cac:Line/cbc:Code satisfies $c = ('S', 'Z')", "true"},
    {"everyFails", "every $c in cac:Line/cbc:Code satisfies $c = 'S'", "false"},
    {"everyOfNothing", "every $c in cbc:Missing satisfies false()", "true"},
    {"someHolds", "some $c in cac:Line/cbc:Code satisfies $c = 'Z'", "true"},
    {"variableInPredicate",
     "every $c in cac:Line[1]/cbc:Code satisfies count(cac:Line[cbc:Code = $c]) = 2", "true"},
    {"forReturns", "for $n in (1, 2) return $n * 2", "integer 2, integer 4"},
    {"ifThenElse", "if (cbc:Missing) then 1 else 2", "integer 2"},
    {"doubleLiteral", "1.5E1", "double 15"},
    {"doubleLiteralBeyondRange", "1E3000", "double inf"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XPathValue, testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// An item's text is held in place up to 30 bytes, else viewed where it stands or shared
// between the copies: every copy, move and assignment keeps the same text.
TEST(ItemText, everyCopyKeepsItsText)
{
    for (const std::size_t length : {0, 1, 30, 31, 200}) {
        const std::string source(length, 'x');
        for (const bool view : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (view ? " viewed" : " copied"));
            std::optional<Item> original =
                view ? Item::ofView(source, ItemType::untyped) : Item::ofString(source);
            const bool held = original->text.view().data() != source.data();
            EXPECT_EQ(held, !view || length <= ItemText::inPlace);
            Item copy = *original;
            Item assigned = Item::ofBoolean(true);
            assigned = copy;
            Item selfAssigned = copy;
            selfAssigned = *&selfAssigned;
            Item moved = std::move(copy);
            Item moveAssigned = Item::ofNumber(Number::integer(1));
            moveAssigned = std::move(assigned);
            Sequence grown;
            for (int i = 0; i < 9; ++i) {
                grown.push_back(i % 2 ? moved : Item::ofString(source));
            }
            original.reset(); // a shared copy lives on in the others
            for (const Item *item : {&moved, &moveAssigned, &selfAssigned, &grown.back()}) {
                EXPECT_EQ(item->text.view(), source);
            }
            EXPECT_EQ(moved.type, view ? ItemType::untyped : ItemType::string);
        }
    }
}

TEST(XPathParse, refusesNestingBeyondWhatRulesNeed)
{
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_TRUE(std::holds_alternative<std::string>(XPath::parse(deep, namespaces)));
    const std::string predicates =
        std::string("a") + std::string(5000, '[') + std::string(5000, ']');
    EXPECT_TRUE(std::holds_alternative<std::string>(XPath::parse(predicates, namespaces)));
    // Signs are read in a loop, not by nesting: any number of them is fine.
    EXPECT_TRUE(
        std::holds_alternative<XPath>(XPath::parse(std::string(5000, '-') + "1", namespaces)));
    const std::string shallow = std::string(20, '(') + "1" + std::string(20, ')');
    EXPECT_TRUE(std::holds_alternative<XPath>(XPath::parse(shallow, namespaces)));
}

TEST(XPathParse, refusesWhatItCannotRead)
{
    for (const char *text : {"cbc:Amount[", "unknown-function(1)", "foo:Bar", "1 +", "'open",
                             "1.2.3", "1.5E", "1E3.0", "123456789012345678901234567890123456789",
                             "cbc:Amount cast as xs:anyURI", "following::cbc:ID"}) {
        const std::variant<XPath, std::string> parsed = XPath::parse(text, namespaces);
        EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    }
}

// Every function the engine knows is found by its name, and only by it: names that share
// a length, a first or a last character with one it knows, or are part of one, are not.
TEST(FunctionTable, findsEachNameAndNothingElse)
{
    for (const std::string_view name : {"abs",
                                        "avg",
                                        "boolean",
                                        "ceiling",
                                        "concat",
                                        "contains",
                                        "count",
                                        "distinct-values",
                                        "empty",
                                        "ends-with",
                                        "exists",
                                        "false",
                                        "floor",
                                        "last",
                                        "local-name",
                                        "lower-case",
                                        "matches",
                                        "name",
                                        "namespace-uri",
                                        "normalize-space",
                                        "not",
                                        "number",
                                        "position",
                                        "round",
                                        "starts-with",
                                        "string",
                                        "string-join",
                                        "string-length",
                                        "substring",
                                        "substring-after",
                                        "substring-before",
                                        "sum",
                                        "translate",
                                        "true",
                                        "upper-case",
                                        "xs:boolean",
                                        "xs:date",
                                        "xs:decimal",
                                        "xs:double",
                                        "xs:integer",
                                        "xs:string"}) {
        const std::optional<FunctionSignature> found = functionSignature(name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->name, name);
    }
    for (const std::string_view name : {"", "a", "su", "sums", "nam", "names", "xs:", "xs:float",
                                        "string-", "substring-", "fn:concat", "Concat", "tru"}) {
        EXPECT_FALSE(functionSignature(name).has_value()) << name;
    }
}

// A name test names a namespace and a local name, whatever the prefix it is written with:
// expressions read with other prefixes for one namespace name the same elements, in
// documents that write them with other prefixes again, and go on doing so once the
// prefixes they were read with are gone. The same prefix bound to another namespace names
// other elements. One evaluator per document answers every row, as a check does.
TEST(XPathNames, belongToTheNamespaceNotThePrefix)
{
    struct Row
    {
        const char *prefix;
        const char *uri;
        const char *expression;
        const char *expected;
    };
    static const Row rows[] = {
        {"p", "urn:one", "count(p:a)", "integer 2"},
        {"q", "urn:one", "count(q:a)", "integer 2"},
        {"p", "urn:two", "count(p:a)", "integer 1"},
        {"p", "urn:one", "count(p:*)", "integer 3"},
        {"p", "urn:two", "count(p:*)", "integer 1"},
        {"p", "urn:one", "count(a)", "integer 0"}, // no prefix: no namespace
        {"p", "urn:one", "count(p:a/p:b)", "integer 1"},
        {"p", "urn:two", "count(p:a/@p:n)", "integer 1"},
        {"p", "urn:two", "count(p:a/@n)", "integer 1"},
        {"p", "urn:two", "count(p:a/attribute::*)", "integer 2"},
        {"q", "urn:three", "count(q:a)", "integer 0"},
        {"p", "urn:one", "local-name(p:a[p:b]/p:b)", "'b'"},
    };
    // Each expression is read with a map of its own, gone before it is evaluated.
    std::vector<std::optional<XPath>> read;
    for (const Row &row : rows) {
        const Namespaces own = {{row.prefix, row.uri}};
        std::variant<XPath, std::string> parsed = XPath::parse(row.expression, own);
        read.emplace_back(std::holds_alternative<XPath>(parsed)
                              ? std::optional<XPath>(std::move(std::get<XPath>(parsed)))
                              : std::nullopt);
    }
    // The first writes the namespace as the default, the second with a prefix.
    for (
        const char *text :
        {R"(<r xmlns="urn:one" xmlns:t="urn:two"><a/><t:a t:n="1" n="2"/><a><b/></a><c/></r>)",
         R"(<x:r xmlns:x="urn:one" xmlns:y="urn:two"><x:a/><y:a y:n="1" n="2"/><x:a><x:b/></x:a><x:c/></x:r>)"}) {
        const Document document(text);
        Evaluator evaluator(document.tree);
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const std::string value = read[i]
                                          ? render(document.tree, evaluator.evaluate(*read[i], 1))
                                          : std::string("unreadable");
            EXPECT_EQ(value, rows[i].expected) << rows[i].expression << " with " << rows[i].prefix
                                               << " = " << rows[i].uri << " in " << text;
        }
    }
}

// A path from a wide element (a root with hundreds of lines) is kept per starting element:
// the same text from another element gives that element's value.
// A long path that names a variable is kept while its variables stay bound, and only then:
// each binding of a quantifier or a "for", each evaluation with other variables, and each
// start node gets its own value.
TEST(XPathValue, pathsNamingVariablesBelongToTheirBindings)
{
    std::string text = "<R><A>";
    for (int i = 0; i < 100; ++i) {
        text += std::string("<L><C>") + (i % 4 == 0 ? "Z" : "S") + "</C><V>" +
                std::to_string(i % 3) + "</V></L>";
    }
    text += "</A><B><L><C>S</C><V>7</V></L></B></R>";
    const Document document(text.c_str());
    const std::uint32_t a = 2;
    const std::uint32_t b = document.tree[a].end;
    ASSERT_EQ(document.tree.localName(b), "B");
    struct Case
    {
        const char *expression;
        std::uint32_t from;
        const char *expected;
    };
    const Case cases[] = {
        {"for $c in ('S', 'Z', 'S') return count(L[C = $c])", a,
         "integer 75, integer 25, integer 75"},
        {"for $c in ('S', 'Z') return sum(L[C = $c]/V) + sum(L[C = $c]/V)", a,
         "double 150, double 48"},
        {"every $c in ('S', 'Z') satisfies count(L[C = $c]) = 75", a, "false"},
        {"some $c in ('X', 'Z') satisfies count(L[C = $c]) = 25", a, "true"},
        {"for $c in ('S') return (count(L[C = $c]), count(../B/L[C = $c]))", a,
         "integer 75, integer 1"},
        {"for $c in ('S') return count(L[C = $c])", b, "integer 1"},
        {"for $c in ('S', 'Z') return (for $c in ('Z') return count(L[C = $c]), "
         "count(L[C = $c]))",
         a, "integer 25, integer 75, integer 25, integer 25"},
    };
    Evaluator evaluator(document.tree);
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            std::variant<XPath, std::string> parsed = XPath::parse(c.expression, {});
            ASSERT_TRUE(std::holds_alternative<XPath>(parsed)) << c.expression;
            EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), c.from)),
                      c.expected)
                << c.expression << " round " << round;
        }
    }
    // The same text with another value of the rule's variable.
    std::variant<XPath, std::string> parsed = XPath::parse("count(L[C = $code])", {});
    ASSERT_TRUE(std::holds_alternative<XPath>(parsed));
    for (const auto &[code, expected] : {std::pair{"S", "integer 75"}, std::pair{"Z", "integer 25"},
                                         std::pair{"S", "integer 75"}}) {
        const Evaluator::Variables variables{{"code", Sequence(Item::ofString(code))}};
        EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), a, variables)),
                  expected)
            << code;
    }
}

// A child step from many elements finds the elements of its name whose parent is among them,
// also when others of the name lie below other parents or deeper below the same ones, and
// asked again and again from other sets.
TEST(XPathValue, childStepFromManyElementsKeepsToTheirChildren)
{
    std::string text = "<R><A>";
    for (int i = 0; i < 10; ++i) {
        text += "<L><V>" + std::to_string(i) + "</V><W><V>99</V></W></L>";
    }
    text += "</A><B>";
    for (int i = 0; i < 6; ++i) {
        text += "<L><V>1</V><L><V>1000</V></L></L>";
    }
    text += "</B><V>5000</V></R>";
    const Document document(text.c_str());
    struct Case
    {
        const char *expression;
        const char *expected;
    };
    const Case cases[] = {
        {"count(A/L/V)", "integer 10"},       {"sum(A/L/V)", "double 45"},
        {"count(B/L/V)", "integer 6"},        {"sum((A/L | B/L)/V)", "double 51"},
        {"sum(B/L/L/V)", "double 6000"},      {"count(A/L/W/V)", "integer 10"},
        {"count(A/L/V[. > 4])", "integer 5"},
    };
    Evaluator evaluator(document.tree);
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            std::variant<XPath, std::string> parsed = XPath::parse(c.expression, {});
            ASSERT_TRUE(std::holds_alternative<XPath>(parsed)) << c.expression;
            EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), 1)),
                      c.expected)
                << c.expression << " round " << round;
        }
    }
}

TEST(XPathValue, keptPathsBelongToTheirStart)
{
    std::string text = "<R><A>";
    for (int i = 0; i < 300; ++i) {
        text += "<L><V>1</V></L>";
    }
    text += "</A><B>";
    for (int i = 0; i < 400; ++i) {
        text += "<L><V>2</V></L>";
    }
    text += "</B></R>";
    const Document document(text.c_str());
    const auto a = static_cast<std::uint32_t>(2);
    const std::uint32_t b = document.tree[a].end;
    ASSERT_EQ(document.tree.localName(b), "B");
    std::variant<XPath, std::string> parsed = XPath::parse("sum(L/V)", {});
    Evaluator evaluator(document.tree);
    EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), a)), "double 300");
    EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), b)), "double 800");
    EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(parsed), a)), "double 300");
    // Counting, testing for and negating a kept value look at it where it is kept.
    struct Case
    {
        const char *expression;
        std::uint32_t from;
        const char *expected;
    };
    const Case cases[] = {
        {"count(L)", a, "integer 300"},   {"count(L)", b, "integer 400"},
        {"exists(L/V)", b, "true"},       {"not(L/V)", a, "false"},
        {"empty(L/W)", a, "true"},        {"boolean(L[V = 2])", a, "false"},
        {"L[V = 2] or L", b, "true"},     {"count(/R/A/L)", b, "integer 300"},
        {"count(//L)", a, "integer 700"},
    };
    for (const Case &c : cases) {
        std::variant<XPath, std::string> xpath = XPath::parse(c.expression, {});
        ASSERT_TRUE(std::holds_alternative<XPath>(xpath)) << c.expression;
        // Twice: once working the value out, once from where it is kept.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(render(document.tree, evaluator.evaluate(std::get<XPath>(xpath), c.from)),
                      c.expected)
                << c.expression << " round " << round;
        }
    }
}

// Over long sequences the truth of a condition on its element alone is kept per document
// and element, and //@name looks in the document's attributes by name: one evaluator asks
// conditions that share a text, that differ by a variable or a position, and attributes of
// one name with and without a namespace, in turn and twice each.
TEST(XPathValue, keptConditionsAndAttributeListsGiveEachQuestionItsOwnAnswer)
{
    // 100 lines, codes S and Z alternating; every line has a quantity with a unit, odd ones a
    // namespaced unit as well; the root has a unit of its own.
    std::string text = "<R xmlns:n='urn:n' unit='ROOT'>";
    for (int i = 1; i <= 100; ++i) {
        text += "<L><ID>" + std::to_string(i) + "</ID><C>" + (i % 2 == 1 ? "S" : "Z") +
                "</C><Q unit='H87'" + (i % 2 == 1 ? " n:unit='X'" : "") + ">1</Q></L>";
    }
    text += "</R>";
    const Document document(text.c_str());
    Evaluator evaluator(document.tree);
    struct Case
    {
        const char *expression;
        const char *expected;
    };
    const Case cases[] = {
        {"count(//L[C = 'S'])", "integer 50"},
        {"count(//L[C = 'Z'])", "integer 50"},
        {"count(//L[C = 'S'][ID > 90])", "integer 5"},
        {"count(//L[ID > 90][C = 'S'])", "integer 5"},
        {"string((//L[C = 'S'])[last()]/ID)", "'99'"},
        {"for $c in ('S', 'Z', 'E') return count(//L[C = $c])",
         "integer 50, integer 50, integer 0"},
        {"count(//L[position() > 95])", "integer 5"},
        // A compared value worked out per line is kept for the next comparison with it,
        // whatever it is compared with; one that depends on the position is not.
        {"count(//L[normalize-space(C) = 'S'])", "integer 50"},
        {"count(//L[normalize-space(C) = 'Z'])", "integer 50"},
        {"for $c in ('Z', 'E', 'S') return count(//L[normalize-space(C) = $c])",
         "integer 50, integer 0, integer 50"},
        {"count(//L[xs:decimal(ID) * 2 > 150][normalize-space(C) = 'S'])", "integer 12"},
        {"count(//L[number(ID) = position()])", "integer 100"},
        {"count(//L[number(ID) + 1 = position()])", "integer 0"},
        {"count(//L[xs:decimal(C) = 1])", "error FORG0001"},
        {"count(//@unit)", "integer 101"},
        {"count(//@n:unit)", "integer 50"},
        {"count(//@missing)", "integer 0"},
        {"string((//@unit)[1])", "'ROOT'"},
        {"string((//@unit)[last()])", "'H87'"},
    };
    const Namespaces withN = {{"n", "urn:n"}, {"xs", "http://www.w3.org/2001/XMLSchema"}};
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            std::variant<XPath, std::string> xpath = XPath::parse(c.expression, withN);
            if (std::string_view(c.expected) == "unreadable") {
                EXPECT_TRUE(std::holds_alternative<std::string>(xpath)) << c.expression;
                continue;
            }
            ASSERT_TRUE(std::holds_alternative<XPath>(xpath)) << c.expression;
            std::string value;
            try {
                value = render(document.tree, evaluator.evaluate(std::get<XPath>(xpath), 1));
            } catch (const EvaluationError &error) {
                value = "error " + error.code;
            }
            EXPECT_EQ(value, c.expected) << c.expression << " round " << round;
        }
    }
}

using ByName = Evaluator::ByName;

struct PatternCase
{
    const char *name;
    const char *pattern;
    const char *element; // the string value of the element offered: its cbc:ID
    bool matches;
    // What the element's name alone says, the same for every element of that name: never
    // and always spare the match; check leaves it to matches().
    ByName byName;
    bool error = false; // the match meets an error in a condition
};

class MatchPatternCase : public testing::TestWithParam<PatternCase>
{};

TEST_P(MatchPatternCase, matchesAsXsltDoes)
{
    static const Document document(fixture);
    const PatternCase &c = GetParam();
    std::variant<XPath, std::string> parsed = XPath::parse(c.pattern, namespaces);
    ASSERT_TRUE(std::holds_alternative<XPath>(parsed)) << std::get<std::string>(parsed);
    const MatchPattern pattern(std::get<XPath>(parsed));
    ASSERT_TRUE(pattern.supported);
    Evaluator evaluator(document.tree);
    std::uint32_t element = 0;
    for (std::uint32_t i = 1; i < document.tree.size(); ++i) {
        if (document.tree.localName(i) == "ID" && document.tree.stringValue(i) == c.element) {
            element = document.tree[i].parent; // the line
        }
    }
    ASSERT_NE(element, 0u);
    EXPECT_EQ(evaluator.decideByName(pattern, element), c.byName);
    std::optional<EvaluationError> error;
    EXPECT_EQ(evaluator.matches(pattern, element, &error), c.matches);
    EXPECT_EQ(error.has_value(), c.error);
}

const PatternCase patternCases[] = {
    {"relativeName", "cac:Line", "1", true, ByName::always},
    {"otherName", "cbc:Amount", "1", false, ByName::never},
    {"parentStep", "ubl:Invoice/cac:Line", "1", true, ByName::check},
    {"parentStepFails", "cac:Line/cac:Line", "1", false, ByName::check},
    {"nestedLine", "cac:Line/cac:Line", "3.1", true, ByName::check},
    {"fromTheRoot", "/ubl:Invoice/cac:Line", "3.1", false, ByName::check},
    {"anyDepth", "//cac:Line", "3.1", true, ByName::always},
    {"condition", "cac:Line[cbc:Code = 'Z']", "2", true, ByName::check},
    {"conditionFails", "cac:Line[cbc:Code = 'Z']", "1", false, ByName::check},
    {"positionAmongSiblings", "cac:Line[2]", "2", true, ByName::check},
    {"positionAmongSiblingsFails", "cac:Line[2]", "3", false, ByName::check},
    {"union", "cbc:Amount | cac:Line[cbc:Code = 'S']", "3", true, ByName::check},
    {"unionWithAnyDepth", "cac:Line[cbc:Code = 'Z'] | //cac:Line", "1", true, ByName::always},
    {"nameCondition", "//*[ends-with(name(), 'Line')]", "1", true, ByName::always},
    {"nameConditionFails", "//*[ends-with(name(), 'Amount')]", "1", false, ByName::never},
    {"nameConditionBelowParent", "ubl:Invoice/*[ends-with(name(), 'Line')]", "1", true,
     ByName::check},
    // An error in a pattern's condition is no match, not a failure.
    {"errorIsNoMatch", "cac:Line[xs:decimal(cbc:Code) > 0]", "1", false, ByName::check, true},
    // Conditions are asked in order: a false one on the name before one that fails with an
    // error decides alone; after it, the error is met first and only the match can say so.
    {"nameFailsBeforeError", "cac:Line[ends-with(name(), 'Amount')][xs:decimal(cbc:Code) > 0]", "1",
     false, ByName::never},
    {"errorBeforeName", "cac:Line[xs:decimal(cbc:Code) > 0 and ends-with(name(), 'Amount')]", "1",
     false, ByName::check, true},
    // The element's condition is asked before its parent's name, and its error is met even
    // where the parent's name does not fit.
    {"errorBeforeParentName", "cbc:Amount/cac:Line[xs:decimal(cbc:Code) > 0]", "1", false,
     ByName::check, true},
    {"safeConditionParentNameFails", "cbc:Amount/cac:Line[cbc:Code = 'S']", "1", false,
     ByName::check},
    {"safeConditionsAndParent", "ubl:Invoice/cac:Line[cbc:Code = 'S'][not(cac:Line)]", "1", true,
     ByName::check},
};

struct SafeCase
{
    const char *condition;
    bool safe; // can neither raise an error nor give a number, whatever the document holds
};

TEST(SafeCondition, isTrueOnlyWhereNoDocumentCanRaiseAnError)
{
    const SafeCase cases[] = {
        {"@schemeID", true},
        {"cbc:Code = 'Z'", true},
        {"cbc:Code != cbc:ID", true},
        {"not(cac:Line/cbc:ID) and exists(//cbc:Amount/@currencyID)", true},
        {"ends-with(name(), 'Amount') or starts-with(local-name(), 'Tax')", true},
        {"(cac:Line | cbc:Amount)", true},
        // a text with two nodes is an error to normalize-space()
        {"normalize-space(cbc:Code) = 'S'", false},
        // text compared with a boolean or a number is cast, which may fail
        {"cbc:True = true()", false},
        {"cbc:Percent > 0", false},
        {"cac:Line[1]", false},
        {"cac:Line[cbc:Net > 0]", false},
        {"$code = 'S'", false},
        {"count(cac:Line)", false},
    };
    for (const SafeCase &c : cases) {
        std::variant<XPath, std::string> parsed = XPath::parse(c.condition, namespaces);
        ASSERT_TRUE(std::holds_alternative<XPath>(parsed)) << c.condition;
        EXPECT_EQ(safeCondition(std::get<XPath>(parsed).expression()), c.safe) << c.condition;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchPatternCase, testing::ValuesIn(patternCases),
                         [](const auto &info) { return std::string(info.param.name); });

// One evaluator offers each line to several rules' contexts that compare the same value
// with different codes: each context gets its own answer for each line, every time asked,
// and a condition that fails with an error fails again each time.
TEST(MatchPatternShared, contextsComparingOneValueAnswerEachLine)
{
    const Document document(fixture);
    std::map<std::string, std::uint32_t> lines; // by the line's ID
    for (std::uint32_t i = 1; i < document.tree.size(); ++i) {
        if (document.tree.localName(i) == "ID") {
            lines[document.tree.stringValue(i)] = document.tree[i].parent;
        }
    }
    const char *texts[] = {"cac:Line[normalize-space(cbc:Code) = 'S']",
                           "cac:Line[normalize-space(cbc:Code) = 'Z']",
                           "cac:Line[xs:decimal(cbc:Code) > 0]"};
    std::vector<XPath> xpaths;
    std::vector<MatchPattern> patterns;
    for (const char *text : texts) {
        std::variant<XPath, std::string> parsed = XPath::parse(text, namespaces);
        ASSERT_TRUE(std::holds_alternative<XPath>(parsed)) << text;
        xpaths.push_back(std::move(std::get<XPath>(parsed)));
    }
    for (const XPath &xpath : xpaths) {
        patterns.emplace_back(xpath);
    }
    struct Case
    {
        const char *line;
        bool s;
        bool z;
    };
    const Case cases[] = {{"1", true, false}, {"2", false, true}, {"3", true, false}};
    Evaluator evaluator(document.tree);
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            const std::uint32_t line = lines.at(c.line);
            EXPECT_EQ(evaluator.matches(patterns[0], line), c.s) << c.line << " round " << round;
            EXPECT_EQ(evaluator.matches(patterns[1], line), c.z) << c.line << " round " << round;
            std::optional<EvaluationError> error;
            EXPECT_FALSE(evaluator.matches(patterns[2], line, &error));
            ASSERT_TRUE(error.has_value()) << c.line << " round " << round;
            EXPECT_EQ(error->code, "FORG0001");
        }
    }
}

} // namespace
