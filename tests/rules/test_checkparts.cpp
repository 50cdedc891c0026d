// SPDX-License-Identifier: MIT
// A large invoice is checked in parts by two threads, and beside the model's reader: the
// findings must be those of one pass over the untouched tree, in the same order.
#include "parser/velloradocument.h"
#include "rules/check.h"
#include "rules/embeddedrules.h"
#include "rules/rulefile.h"
#include "rules/schematron.h"
#include "rules/tree.h"
#include "support/invoicegenerator.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

using namespace vellora;
using rules::Finding;

namespace {

// `text` with the first `from` replaced by `to`; the test fails when there is none.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A generated UBL invoice with faults on some lines: an item without a name (BR-25), a
// unit that is no code (BR-CL-23) and an amount that is no number (not evaluated).
std::string faultyUbl(std::size_t lines, std::size_t attachmentBytes = 0)
{
    std::string text = vellora::testing::generateInvoice(lines, attachmentBytes);
    text = replaced(std::move(text), "<cbc:Name>Paper A4 77</cbc:Name>", "");
    text =
        replaced(std::move(text), "<cbc:ID>150</cbc:ID>\n  <cbc:InvoicedQuantity unitCode=\"C62\">",
                 "<cbc:ID>150</cbc:ID>\n  <cbc:InvoicedQuantity unitCode=\"ZZZ\">");
    text = replaced(std::move(text),
                    "<cbc:ID>200</cbc:ID>\n  <cbc:InvoicedQuantity unitCode=\"C62\">2.500</"
                    "cbc:InvoicedQuantity>\n  <cbc:LineExtensionAmount currencyID=\"EUR\">25.00",
                    "<cbc:ID>200</cbc:ID>\n  <cbc:InvoicedQuantity unitCode=\"C62\">2.500</"
                    "cbc:InvoicedQuantity>\n  <cbc:LineExtensionAmount currencyID=\"EUR\">2x.00");
    return text;
}

// The same faults in a generated CII invoice.
std::string faultyCii(std::size_t lines, std::size_t attachmentBytes = 0)
{
    std::string text = vellora::testing::generateCiiInvoice(lines, attachmentBytes);
    text = replaced(std::move(text), "<ram:Name>Paper A4 77</ram:Name>", "");
    const std::size_t line150 = text.find("<ram:LineID>150</ram:LineID>");
    EXPECT_NE(line150, std::string::npos);
    const std::size_t unit = text.find("unitCode=\"C62\">2.500", line150);
    EXPECT_NE(unit, std::string::npos);
    if (unit != std::string::npos) {
        text.replace(unit, std::strlen("unitCode=\"C62\""), "unitCode=\"ZZZ\"");
    }
    const std::size_t line200 = text.find("<ram:LineID>200</ram:LineID>");
    const std::size_t amount = text.find("<ram:LineTotalAmount>25.00", line200);
    EXPECT_NE(amount, std::string::npos);
    if (amount != std::string::npos) {
        text.replace(amount, std::strlen("<ram:LineTotalAmount>25.00"),
                     "<ram:LineTotalAmount>2x.00");
    }
    return text;
}

// `invoice` inside a Peppol envelope.
std::string inEnvelope(const std::string &invoice)
{
    const std::size_t declarationEnd = invoice.find("?>") + 2;
    return invoice.substr(0, declarationEnd) +
           "\n<StandardBusinessDocument "
           "xmlns=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
           "<StandardBusinessDocumentHeader><HeaderVersion>1.0</HeaderVersion>"
           "</StandardBusinessDocumentHeader>" +
           invoice.substr(declarationEnd) + "</StandardBusinessDocument>";
}

// The first element of local name `name`, in document order.
const xmlNode *firstNamed(const xmlNode *node, const char *name)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0) {
            return node;
        }
        if (const xmlNode *below = firstNamed(node->children, name)) {
            return below;
        }
    }
    return nullptr;
}

const rules::Schematron &rulesOf(rules::RuleSet set)
{
    static const std::unique_ptr<rules::Schematron> ubl =
        rules::Schematron::compile(rules::detail::embeddedRuleFile(rules::RuleSet::ubl));
    static const std::unique_ptr<rules::Schematron> cii =
        rules::Schematron::compile(rules::detail::embeddedRuleFile(rules::RuleSet::cii));
    return set == rules::RuleSet::ubl ? *ubl : *cii;
}

// The findings of `run` with `threads` threads taking its parts.
std::vector<Finding> runOn(rules::CheckRun &run, int threads)
{
    std::vector<std::thread> others;
    for (int i = 1; i < threads; ++i) {
        others.emplace_back([&run] { run.work(); });
    }
    run.work();
    for (std::thread &other : others) {
        other.join();
    }
    return run.findings();
}

std::vector<std::pair<std::string, long>> rulesAndLines(const std::vector<Finding> &findings)
{
    std::vector<std::pair<std::string, long>> list;
    for (const Finding &finding : findings) {
        list.emplace_back(finding.rule, finding.line.value_or(0));
    }
    return list;
}

struct Case
{
    const char *name;
    std::string (*text)();
    rules::RuleSet set;
    const char *root; // the invoice element's local name
};

// 1,000 lines make more than 10,000 elements: the size checked in parts on its own.
const Case cases[] = {
    {"ublLines", [] { return faultyUbl(1000); }, rules::RuleSet::ubl, "Invoice"},
    {"ciiLines", [] { return faultyCii(1000); }, rules::RuleSet::cii, "CrossIndustryInvoice"},
    {"ublAttachment", [] { return faultyUbl(300, 300'000); }, rules::RuleSet::ubl, "Invoice"},
    {"ciiAttachment", [] { return faultyCii(300, 300'000); }, rules::RuleSet::cii,
     "CrossIndustryInvoice"},
    {"ublInEnvelope", [] { return inEnvelope(faultyUbl(1000)); }, rules::RuleSet::ubl, "Invoice"},
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class CheckParts : public ::testing::TestWithParam<Case>
{};

TEST_P(CheckParts, giveTheFindingsOfOnePassInItsOrder)
{
    const Case &c = GetParam();
    const std::string text = c.text();
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> xml(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", XML_PARSE_HUGE),
        xmlFreeDoc);
    ASSERT_TRUE(xml);
    const xmlNode *root = firstNamed(xmlDocGetRootElement(xml.get()), c.root);
    ASSERT_TRUE(root);
    const rules::Tree tree(root);

    rules::CheckRun onePass(rulesOf(c.set), tree, false);
    const std::vector<Finding> expected = runOn(onePass, 1);
    // Findings at the root and on lines, in several patterns, and one not evaluated: an
    // order that parts could break.
    const std::vector<std::pair<std::string, long>> found = rulesAndLines(expected);
    const auto has = [&](std::string_view rule) {
        return std::any_of(found.begin(), found.end(),
                           [&](const auto &f) { return f.first == rule; });
    };
    EXPECT_TRUE(has("BR-25"));
    EXPECT_TRUE(has("BR-CL-23"));
    EXPECT_TRUE(has(rules::notEvaluatedRule));
    if (c.set == rules::RuleSet::ubl) {
        EXPECT_TRUE(has("BR-07")); // the root's: no buyer name
    }

    for (const int threads : {1, 2, 3}) {
        rules::CheckRun inParts(rulesOf(c.set), tree, true);
        const std::vector<Finding> findings = runOn(inParts, threads);
        EXPECT_EQ(rulesAndLines(findings), found) << threads << " threads";
        EXPECT_EQ(findings, expected) << threads << " threads";
    }
    EXPECT_EQ(rules::check(*root, c.set), expected);

    // The document's read: the check runs beside the model's reader (and the terms'), which
    // moves the attachment's text out of the tree.
    for (const bool terms : {false, true}) {
        parser::ReadOptions options;
        options.readTerms = terms;
        options.checkRules = true;
        parser::VelloraDocument::ReadResult read =
            parser::VelloraDocument::fromBytes(text, options);
        const auto *document = std::get_if<parser::VelloraDocument>(&read);
        ASSERT_TRUE(document);
        ASSERT_TRUE(document->findings());
        EXPECT_EQ(*document->findings(), expected) << (terms ? "with terms" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, CheckParts, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
