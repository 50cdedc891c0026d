// SPDX-License-Identifier: MIT
#include "parser/velloradocument.h"
#include "rules/check.h"
#include "rules/embeddedrules.h"
#include "rules/rulefile.h"
#include "rules/schematron.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace vellora;
using rules::Finding;
using rules::Severity;

namespace {

// The rule IDs of `findings`, in order.
std::vector<std::string> ruleIds(const std::vector<Finding> &findings)
{
    std::vector<std::string> ids;
    for (const Finding &finding : findings) {
        ids.push_back(finding.rule);
    }
    return ids;
}

std::vector<Finding> checkWith(const char *schematron, const char *document)
{
    const std::unique_ptr<rules::Schematron> rules = rules::Schematron::read(schematron);
    EXPECT_EQ(rules->info().unreadable, 0u);
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> xml(
        xmlReadMemory(document, static_cast<int>(std::char_traits<char>::length(document)), nullptr,
                      "UTF-8", 0),
        xmlFreeDoc);
    return rules->check(*xmlDocGetRootElement(xml.get()));
}

constexpr const char *smallRules = R"(<schema xmlns="http://purl.oclc.org/dsdl/schematron">
  <ns prefix="t" uri="urn:test"/>
  <pattern id="first">
    <rule context="t:Line[t:Kind = 'special']">
      <assert id="SPECIAL" flag="fatal" test="t:Amount &gt; 100">[SPECIAL]-A special line (BT-1) is above 100.</assert>
    </rule>
    <rule context="t:Line">
      <assert id="ANY" flag="warning" test="t:Amount &gt; 10">[ANY]-Each Invoice line (BG-25) is above 10 (BT-131, BG-25).</assert>
    </rule>
  </pattern>
  <pattern id="second">
    <rule context="t:Line">
      <let name="half" value="xs:decimal(t:Amount) div 2"/>
      <assert id="HALF" flag="fatal" test="$half &lt; 50">[HALF]-Half the amount is below 50.</assert>
      <assert id="NUMBER" flag="fatal" test="xs:decimal(t:Amount) &gt;= 0">[NUMBER]-The amount is a number.</assert>
      <assert id="CODE" flag="warning" test="t:Kind != 'bad'">[CODE]-The kind is not bad.</assert>
    </rule>
  </pattern>
</schema>)";

constexpr const char *smallDocument = R"(<Invoice xmlns="urn:test">
  <Line><Kind>special</Kind><Amount>50</Amount></Line>
  <Line><Kind>plain</Kind><Amount>5</Amount></Line>
  <Line><Kind>bad</Kind><Amount>abc</Amount></Line>
</Invoice>)";

// Within a pattern, the first rule whose context matches takes the element: the special
// line is not also checked as any line. Each pattern sees every element anew.
TEST(Schematron, firstMatchingRuleOfAPatternWins)
{
    const std::vector<Finding> findings = checkWith(smallRules, smallDocument);
    EXPECT_EQ(ruleIds(findings),
              (std::vector<std::string>{"SPECIAL", "ANY", "VL-NOT-EVALUATED", "VL-NOT-EVALUATED",
                                        "VL-NOT-EVALUATED", "CODE"}));
}

// A large document is checked in parts at once; its findings are still pattern by pattern,
// each in document order, as for a small one. Each block of three lines gives the small
// document's findings: SPECIAL, ANY and a not-evaluated ANY in the first pattern, two
// not-evaluated tests and CODE on the third line in the second.
TEST(Schematron, findingsOfALargeDocumentKeepPatternAndDocumentOrder)
{
    for (const int blocks : {1, 40, 4000}) { // 4,000 blocks: 36,000 elements
        std::string document = "<Invoice xmlns=\"urn:test\">\n";
        for (int block = 0; block < blocks; ++block) {
            document += "<Line><Kind>special</Kind><Amount>50</Amount></Line>\n"
                        "<Line><Kind>plain</Kind><Amount>5</Amount></Line>\n"
                        "<Line><Kind>bad</Kind><Amount>abc</Amount></Line>\n";
        }
        document += "</Invoice>";
        std::vector<std::pair<std::string, long>> expected;
        for (int block = 0; block < blocks; ++block) {
            const long first = 2 + 3L * block;
            expected.insert(
                expected.end(),
                {{"SPECIAL", first}, {"ANY", first + 1}, {"VL-NOT-EVALUATED", first + 2}});
        }
        for (int block = 0; block < blocks; ++block) {
            const long third = 4 + 3L * block;
            expected.insert(
                expected.end(),
                {{"VL-NOT-EVALUATED", third}, {"VL-NOT-EVALUATED", third}, {"CODE", third}});
        }
        const std::vector<Finding> findings = checkWith(smallRules, document.c_str());
        std::vector<std::pair<std::string, long>> found;
        for (const Finding &finding : findings) {
            found.emplace_back(finding.rule, finding.line.value_or(0));
        }
        EXPECT_EQ(found, expected) << blocks << " blocks";
    }
}

// A test (or variable) that raises an error is neither dropped nor passed: it is reported
// as not evaluated, naming the rule, and every other assertion is still checked. A variable
// that fails spoils only the tests that use it.
TEST(Schematron, aRuleThatCannotBeEvaluatedIsReported)
{
    const std::vector<Finding> findings = checkWith(smallRules, smallDocument);
    ASSERT_EQ(findings.size(), 6u);
    struct Expected
    {
        const char *rule;
        Severity severity;
    };
    const Expected expected[] = {
        {"ANY", Severity::warning}, {"HALF", Severity::error}, {"NUMBER", Severity::error}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Finding &finding = findings[i + 2];
        EXPECT_EQ(finding.rule, rules::notEvaluatedRule);
        EXPECT_EQ(finding.severity, expected[i].severity) << expected[i].rule;
        EXPECT_TRUE(finding.message.starts_with(std::string("Rule ") + expected[i].rule +
                                                " could not be checked"))
            << finding.message;
        EXPECT_NE(finding.message.find("'abc'"), std::string::npos) << finding.message;
        EXPECT_EQ(finding.unevaluatedRule, expected[i].rule);
        EXPECT_EQ(finding.line, 4);
    }
    EXPECT_EQ(findings[5].rule, "CODE");
    EXPECT_EQ(findings[5].severity, Severity::warning);
}

// A context whose condition fails with an error takes no element, as in the XSLT (the next
// rule of the pattern may), and the rule's assertions are reported as not evaluated there.
TEST(Schematron, aContextThatCannotBeEvaluatedIsReported)
{
    const std::vector<Finding> findings = checkWith(
        R"sch(<schema xmlns="http://purl.oclc.org/dsdl/schematron">
  <ns prefix="t" uri="urn:test"/>
  <pattern>
    <rule context="t:Line[xs:decimal(t:Amount) &gt; 10]">
      <assert id="BIG" flag="fatal" test="false()">[BIG]-x</assert>
    </rule>
    <rule context="t:Line">
      <assert id="LINE" flag="warning" test="false()">[LINE]-y</assert>
    </rule>
  </pattern>
</schema>)sch",
        smallDocument);
    EXPECT_EQ(ruleIds(findings),
              (std::vector<std::string>{"BIG", "LINE", "VL-NOT-EVALUATED", "LINE"}));
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_TRUE(findings[2].message.starts_with("Rule BIG could not be checked"))
        << findings[2].message;
    EXPECT_EQ(findings[2].line, 4);
}

TEST(Schematron, findingsCarryMessageTermsAndLine)
{
    const std::vector<Finding> findings = checkWith(smallRules, smallDocument);
    ASSERT_GE(findings.size(), 2u);
    EXPECT_EQ(findings[0], (Finding{"SPECIAL",
                                    Severity::error,
                                    "A special line (BT-1) is above 100.",
                                    {"BT-1"},
                                    2,
                                    std::nullopt}));
    EXPECT_EQ(findings[1], (Finding{"ANY",
                                    Severity::warning,
                                    "Each Invoice line (BG-25) is above 10 (BT-131, BG-25).",
                                    {"BG-25", "BT-131"},
                                    3,
                                    std::nullopt}));
}

TEST(Schematron, unreadableExpressionsAreCounted)
{
    const std::unique_ptr<rules::Schematron> rules =
        rules::Schematron::read(R"sch(<schema xmlns="http://purl.oclc.org/dsdl/schematron">
  <pattern><rule context="Line"><assert id="A" test="following::Line">x</assert>
    <assert id="B" test="true()">y</assert></rule></pattern></schema>)sch");
    EXPECT_EQ(rules->info().assertions, 2u);
    EXPECT_EQ(rules->info().unreadable, 1u);
    ASSERT_EQ(rules->info().problems.size(), 1u);
    EXPECT_NE(rules->info().problems[0].find("assert A"), std::string::npos);
}

// Tests are compiled when their rule first takes an element: an unreadable test is reported
// as not evaluated where its rule applies, whether the rules were described before or not,
// and describing them afterwards still counts it; a rule that takes nothing reports nothing.
TEST(Schematron, testsCompiledOnFirstUseAreReportedAndCountedAlike)
{
    constexpr const char *text = R"sch(<schema xmlns="http://purl.oclc.org/dsdl/schematron">
  <ns prefix="t" uri="urn:test"/>
  <pattern>
    <rule context="t:Line"><let name="k" value="t:Kind"/>
      <assert id="A" test="following::t:Line">x</assert>
      <assert id="B" test="$k != 'bad'">y</assert></rule>
    <rule context="t:Missing"><assert id="C" test="preceding-sibling::*">z</assert></rule>
  </pattern></schema>)sch";
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> xml(
        xmlReadMemory(smallDocument,
                      static_cast<int>(std::char_traits<char>::length(smallDocument)), nullptr,
                      "UTF-8", 0),
        xmlFreeDoc);
    for (const bool describedFirst : {false, true}) {
        const std::unique_ptr<rules::Schematron> rules = rules::Schematron::read(text);
        if (describedFirst) {
            EXPECT_EQ(rules->info().unreadable, 2u);
        }
        const std::vector<Finding> findings = rules->check(*xmlDocGetRootElement(xml.get()));
        EXPECT_EQ(ruleIds(findings),
                  (std::vector<std::string>{"VL-NOT-EVALUATED", "VL-NOT-EVALUATED",
                                            "VL-NOT-EVALUATED", "B"}))
            << "described first: " << describedFirst;
        ASSERT_EQ(findings.size(), 4u);
        EXPECT_NE(findings[0].message.find("Rule A"), std::string::npos) << findings[0].message;
        EXPECT_EQ(rules->info().assertions, 3u);
        EXPECT_EQ(rules->info().unreadable, 2u);
        ASSERT_EQ(rules->info().problems.size(), 2u);
        EXPECT_NE(rules->info().problems[0].find("assert A"), std::string::npos);
        EXPECT_NE(rules->info().problems[1].find("assert C"), std::string::npos);
    }
}

// Every assertion of the official rules is read and compiled.
TEST(Rules, everyOfficialAssertionIsReadable)
{
    const rules::RuleSetInfo ubl = rules::describe(rules::RuleSet::ubl);
    EXPECT_EQ(ubl.assertions, 979u);
    EXPECT_EQ(ubl.unreadable, 0u) << (ubl.problems.empty() ? "" : ubl.problems.front());
    const rules::RuleSetInfo cii = rules::describe(rules::RuleSet::cii);
    EXPECT_EQ(cii.assertions, 806u);
    EXPECT_EQ(cii.unreadable, 0u) << (cii.problems.empty() ? "" : cii.problems.front());
}

// The tables the build made of each embedded rule file hold what reading the file itself
// gives: the same namespaces, patterns, rules, variables and assertions, in order, each with
// the same context, test, flag, message and terms.
TEST(RuleFile, digestHoldsWhatTheRuleFileSays)
{
    const rules::detail::RuleTexts texts =
        rules::detail::readRuleTexts(rules::detail::embeddedRules("messages"));
    ASSERT_GT(texts.size(), 1000u);
    for (const auto &[set, name, assertions] :
         {std::tuple{rules::RuleSet::ubl, "ubl", 979u}, {rules::RuleSet::cii, "cii", 806u}}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<rules::detail::ReadRuleFile> read =
            rules::detail::readRuleFile(rules::detail::embeddedRules(name), &texts);
        ASSERT_TRUE(read);
        const rules::detail::RuleFile &digest = rules::detail::embeddedRuleFile(set);
        EXPECT_EQ(digest.assertions.size(), assertions);
        EXPECT_TRUE(std::ranges::equal(digest.namespaces, read->namespaces));
        EXPECT_TRUE(std::ranges::equal(digest.patterns, read->patterns));
        EXPECT_TRUE(std::ranges::equal(digest.rules, read->rules));
        EXPECT_TRUE(std::ranges::equal(digest.lets, read->lets));
        ASSERT_EQ(digest.assertions.size(), read->assertions.size());
        for (std::size_t i = 0; i < digest.assertions.size(); ++i) {
            EXPECT_EQ(digest.assertions[i], read->assertions[i]) << read->assertions[i].id;
        }
    }
}

// A rule file's assertion tells our text of its rule where there is one, else its own text
// without the "[ID]-" prefix and with the terms it names; flags other than "warning" are
// errors; a text that is not XML is no rule file.
TEST(RuleFile, assertionsTellOurTextOrTheirOwn)
{
    rules::detail::RuleTexts texts;
    texts["OURS"] = rules::RuleText{{"BT-9", "BG-2"}, "Our text.", "Unser Text."};
    const std::unique_ptr<rules::detail::ReadRuleFile> read = rules::detail::readRuleFile(
        R"(<schema xmlns="http://purl.oclc.org/dsdl/schematron"><ns prefix="t" uri="urn:t"/>
  <pattern id="p"><rule context="t:A"><let name="v" value="t:B"/>
    <assert id="OURS" flag="fatal" test="$v">[OURS]-Theirs (BT-1).</assert>
    <assert id="THEIRS" flag="warning" test="t:C">[THEIRS]-  The  amount (BT-12,
      BG-22) and BT-12 again; not XBT-5.</assert>
    <assert id="BARE" flag="information" test="t:D">[BARE]No terms.</assert></rule>
  <rule context="t:E"/></pattern></schema>)",
        &texts);
    ASSERT_TRUE(read);
    using rules::detail::FileAssertion;
    EXPECT_EQ(read->assertions,
              (std::vector<FileAssertion>{{"OURS", false, "$v", "Our text.", "BT-9 BG-2"},
                                          {"THEIRS", true, "t:C",
                                           "The amount (BT-12, BG-22) and BT-12 again; not XBT-5.",
                                           "BT-12 BG-22"},
                                          {"BARE", false, "t:D", "No terms.", ""}}));
    EXPECT_EQ(read->rules, (std::vector<rules::detail::FileRule>{{"t:A", 1, 3}, {"t:E", 0, 0}}));
    EXPECT_EQ(read->patterns, (std::vector<rules::detail::FilePattern>{{"p", 2}}));
    EXPECT_EQ(read->lets, (std::vector<rules::detail::FileLet>{{"v", "t:B"}}));
    EXPECT_EQ(read->namespaces, (std::vector<rules::detail::FileNamespace>{{"t", "urn:t"}}));
    EXPECT_EQ(rules::detail::readRuleFile("<schema", &texts), nullptr);
}

// The digest's texts are written as C++ literals: octal escapes, which no following digit
// can extend, for every byte that is not printable ASCII.
TEST(RuleFile, literalsKeepEveryByte)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", R"("")"},
        {"cbc:ID = 'S'", R"("cbc:ID = 'S'")"},
        {R"x(matches(., "^\d+$"))x", R"x("matches(., \"^\\d+$\")")x"},
        {"a?"
         "?=b",
         R"("a\077\077=b")"},
        {"line\nnext\ttab", R"("line\012next\011tab")"},
        {"Gr\xc3\xb6\xc3\x9f"
         "e 1\xe2\x82\xac",
         R"("Gr\303\266\303\237e 1\342\202\254")"},
    };
    for (const auto &[text, literal] : cases) {
        EXPECT_EQ(rules::detail::cppLiteral(text), literal) << text;
    }
}

// An invoice that lacks the seller's and the buyer's names, and whose period ends on a day
// that does not exist.
constexpr const char *invoice =
    R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>
  <cbc:ID>INV-1</cbc:ID>
  <cbc:IssueDate>2024-03-01</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:InvoicePeriod><cbc:StartDate>2024-02-01</cbc:StartDate><cbc:EndDate>2024-02-30</cbc:EndDate></cac:InvoicePeriod>
  <cac:LegalMonetaryTotal>
    <cbc:LineExtensionAmount currencyID="EUR">0.00</cbc:LineExtensionAmount>
    <cbc:TaxExclusiveAmount currencyID="EUR">0.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">0.00</cbc:TaxInclusiveAmount>
    <cbc:PayableAmount currencyID="EUR">0.00</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
</Invoice>)";

std::vector<Finding> findingsOf(const std::string &bytes)
{
    parser::ReadOptions options;
    options.checkRules = true;
    parser::VelloraDocument::ReadResult read = parser::VelloraDocument::fromBytes(bytes, options);
    const auto *document = std::get_if<parser::VelloraDocument>(&read);
    if (!document || !document->findings()) {
        ADD_FAILURE() << "no findings";
        return {};
    }
    return *document->findings();
}

bool has(const std::vector<Finding> &findings, const std::string &rule)
{
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding &finding) { return finding.rule == rule; });
}

TEST(Rules, ublInvoiceBreaksTheRulesItShould)
{
    const std::vector<Finding> findings = findingsOf(invoice);
    EXPECT_TRUE(has(findings, "BR-06"));  // no seller name
    EXPECT_TRUE(has(findings, "BR-07"));  // no buyer name
    EXPECT_FALSE(has(findings, "BR-02")); // the invoice number is there
    // The period's end is no date: the rule comparing it with the start is not evaluated,
    // and says so, naming the rule.
    const auto notEvaluated = std::find_if(findings.begin(), findings.end(), [](const Finding &f) {
        return f.rule == rules::notEvaluatedRule;
    });
    ASSERT_NE(notEvaluated, findings.end());
    EXPECT_NE(notEvaluated->message.find("BR-29"), std::string::npos) << notEvaluated->message;
    EXPECT_EQ(notEvaluated->unevaluatedRule, "BR-29");
    EXPECT_EQ(notEvaluated->line, 7);
}

TEST(Rules, noFindingsUnlessAsked)
{
    parser::VelloraDocument::ReadResult read = parser::VelloraDocument::fromBytes(invoice);
    ASSERT_TRUE(std::holds_alternative<parser::VelloraDocument>(read));
    EXPECT_FALSE(std::get<parser::VelloraDocument>(read).findings().has_value());
}

TEST(Rules, noFindingsWithoutAnInvoice)
{
    parser::ReadOptions options;
    options.checkRules = true;
    parser::VelloraDocument::ReadResult read =
        parser::VelloraDocument::fromBytes("<Order><ID>1</ID></Order>", options);
    ASSERT_TRUE(std::holds_alternative<parser::VelloraDocument>(read));
    EXPECT_FALSE(std::get<parser::VelloraDocument>(read).findings().has_value());
}

// In a Peppol envelope, the invoice is checked as if it stood alone: the same rules fire,
// lines shifted by the envelope's header.
TEST(Rules, theInvoiceInsideAnEnvelopeIsChecked)
{
    const std::string invoiceText = invoice;
    const std::string envelope =
        "<StandardBusinessDocument xmlns=\"http://www.unece.org/cefact/namespaces/"
        "StandardBusinessDocumentHeader\">\n"
        "<StandardBusinessDocumentHeader><HeaderVersion>1.0</HeaderVersion>"
        "</StandardBusinessDocumentHeader>\n" +
        invoiceText + "\n</StandardBusinessDocument>";
    const std::vector<Finding> alone = findingsOf(invoiceText);
    const std::vector<Finding> wrapped = findingsOf(envelope);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(ruleIds(wrapped), ruleIds(alone));
    ASSERT_EQ(wrapped.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_TRUE(alone[i].line && wrapped[i].line);
        EXPECT_EQ(*wrapped[i].line, *alone[i].line + 2) << alone[i].rule;
    }
}

// A CII invoice is held to the CII rules, whose IDs differ from UBL's syntax rules.
TEST(Rules, ciiInvoiceIsHeldToTheCiiRules)
{
    const std::vector<Finding> findings = findingsOf(
        R"(<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100" xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">
  <rsm:ExchangedDocument><ram:ID>1</ram:ID><ram:TypeCode>380</ram:TypeCode></rsm:ExchangedDocument>
</rsm:CrossIndustryInvoice>)");
    EXPECT_TRUE(has(findings, "BR-01")); // no BT-24
    EXPECT_FALSE(has(findings, "BR-02"));
    EXPECT_TRUE(std::none_of(findings.begin(), findings.end(),
                             [](const Finding &f) { return f.rule.starts_with("UBL-"); }));
}

// Every rule of both syntaxes has our text: English and German, and the terms it concerns.
TEST(Rules, everyOfficialRuleHasOurText)
{
    for (const rules::RuleSet set : {rules::RuleSet::ubl, rules::RuleSet::cii}) {
        const rules::RuleSetInfo info = rules::describe(set);
        EXPECT_GT(info.ruleIds.size(), 500u);
        for (const std::string &id : info.ruleIds) {
            const std::optional<rules::RuleText> text = rules::ruleText(id);
            ASSERT_TRUE(text.has_value()) << id;
            EXPECT_FALSE(text->english.empty()) << id;
            EXPECT_FALSE(text->german.empty()) << id;
            for (const std::string &term : text->businessTerms) {
                EXPECT_TRUE(term.starts_with("BT-") || term.starts_with("BG-"))
                    << id << " " << term;
            }
        }
    }
    EXPECT_FALSE(rules::ruleText("BR-0").has_value());
}

// A finding tells our text of the rule, not the artefacts' wording.
TEST(Rules, findingsCarryOurTexts)
{
    const std::optional<rules::RuleText> sellerName = rules::ruleText("BR-06");
    ASSERT_TRUE(sellerName.has_value());
    EXPECT_EQ(sellerName->businessTerms, std::vector<std::string>{"BT-27"});
    const std::vector<Finding> findings = findingsOf(invoice);
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [](const Finding &f) { return f.rule == "BR-06"; });
    ASSERT_NE(found, findings.end());
    EXPECT_EQ(found->message, sellerName->english);
    EXPECT_EQ(found->businessTerms, sellerName->businessTerms);
    EXPECT_EQ(found->severity, Severity::error);
    EXPECT_EQ(found->line, 1);
}

} // namespace
