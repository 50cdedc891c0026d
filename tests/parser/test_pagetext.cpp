// SPDX-License-Identifier: MIT
// The text of a PDF's pages, read without the PDF/A output intent's colour transform.
#include "parser/pdf/pagetext.h"
#include "parser/pdf/qpdffiles.h"
#include "support/pdffixtures.h"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using vellora::parser::pdf::pageTexts;
using vellora::parser::pdf::detail::withoutOutputIntents;
using vellora::testsupport::pdfWithEmbeddedFiles;
using vellora::testsupport::pdfWithOutputIntent;

// What poppler reads off the pages of `pdf` as they are, output intent and all.
std::optional<std::vector<std::string>> textsAsTheyAre(const std::string &pdf)
{
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    if (!document || document->is_locked()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < document->pages(); ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        const poppler::byte_array utf8 = page ? page->text().to_utf8() : poppler::byte_array();
        texts.emplace_back(utf8.begin(), utf8.end());
    }
    return texts;
}

class OutputIntent : public testing::TestWithParam<bool>
{};

// Written with a classic cross-reference table, and with a cross-reference stream that the
// appended table must point back to.
TEST_P(OutputIntent, IsLeftOutByAnUpdateThatKeepsTheRestOfTheCatalogAndTheText)
{
    const std::string pdf =
        pdfWithOutputIntent("Rechnung 4711\nIBAN DE89 3704 0044 0532 0130 00", GetParam());
    const std::optional<std::string> lighter = withoutOutputIntents(pdf);
    ASSERT_TRUE(lighter);
    // The file itself is untouched: the update only follows it.
    ASSERT_GT(lighter->size(), pdf.size());
    EXPECT_EQ(lighter->compare(0, pdf.size(), pdf), 0);
    const std::string update = lighter->substr(pdf.size());
    EXPECT_EQ(update.find("/OutputIntents"), std::string::npos) << update;
    EXPECT_NE(update.find("/Lang (de-DE)"), std::string::npos) << update;
    EXPECT_NE(update.find("/Prev "), std::string::npos) << update;
    // Read again, the catalog the update states is the one in force: nothing left to leave out.
    EXPECT_EQ(withoutOutputIntents(*lighter), std::nullopt);

    const std::optional<std::vector<std::string>> texts = pageTexts(pdf);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts, textsAsTheyAre(pdf));
    EXPECT_EQ(textsAsTheyAre(*lighter), textsAsTheyAre(pdf));
    ASSERT_EQ(texts->size(), 1U);
    EXPECT_NE(texts->front().find("DE89 3704 0044 0532 0130 00"), std::string::npos)
        << texts->front();
}

INSTANTIATE_TEST_SUITE_P(PageText, OutputIntent, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "cross_reference_stream" : "cross_reference_table";
                         });

struct UntouchedCase
{
    const char *name;
    std::string pdf;
};

void PrintTo(const UntouchedCase &c, std::ostream *os)
{
    *os << c.name;
}

class Untouched : public testing::TestWithParam<UntouchedCase>
{};

// Nothing to leave out, or a file an update cannot safely follow: the pages are read as
// they are.
TEST_P(Untouched, FilesAreReadAsTheyAre)
{
    EXPECT_EQ(withoutOutputIntents(GetParam().pdf), std::nullopt);
}

const std::string withIntent = pdfWithOutputIntent("Rechnung", false);

INSTANTIATE_TEST_SUITE_P(
    PageText, Untouched,
    testing::Values(UntouchedCase{"no_output_intent", pdfWithEmbeddedFiles({}, "Rechnung")},
                    UntouchedCase{"cut_in_half", withIntent.substr(0, withIntent.size() / 2)},
                    UntouchedCase{"without_its_end",
                                  withIntent.substr(0, withIntent.rfind("startxref"))},
                    UntouchedCase{"not_a_pdf", "<Invoice/>"}, UntouchedCase{"empty", ""}),
    [](const testing::TestParamInfo<UntouchedCase> &info) { return std::string(info.param.name); });

// Every PDF of the shared corpus reads the same text as poppler reads off the file as it is,
// and the PDF/A files among them are read without their output intent.
TEST(PageText, CorpusPdfsReadTheSameText)
{
    const std::filesystem::path corpus =
        std::filesystem::path(VELLORA_SHARED_DIR) / "corpus" / "cii";
    if (!std::filesystem::is_directory(corpus)) {
        GTEST_SKIP() << "no shared corpus at " << corpus;
    }
    int pdfs = 0;
    int lightened = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".pdf") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        ++pdfs;
        lightened += withoutOutputIntents(pdf).has_value() ? 1 : 0;
        EXPECT_EQ(pageTexts(pdf), textsAsTheyAre(pdf)) << entry.path();
    }
    EXPECT_GT(pdfs, 0);
    EXPECT_GT(lightened, 0);
    std::cout << pdfs << " PDFs, " << lightened << " read without their output intent\n";
}

} // namespace
