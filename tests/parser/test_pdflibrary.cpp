// SPDX-License-Identifier: MIT
// The PDF module: loaded when a PDF is read and not before, and a clear outcome when it
// cannot be loaded.
#include "parser/pdf/pagetext.h"
#include "parser/pdf/pdfcontainer.h"
#include "parser/pdf/pdflibrary.h"
#include "parser/velloradocument.h"
#include "support/pdffixtures.h"

#include <gtest/gtest.h>
#include <dlfcn.h>

#include <string>
#include <variant>

namespace {

namespace pdf = vellora::parser::pdf;
using pdf::detail::PdfModule;

// With RTLD_NOLOAD, dlopen only returns a handle when the library is already in the process and
// never loads it. That handle adds a reference, so it is closed at once to leave the count as it
// was.
bool moduleLoaded()
{
    void *handle = dlopen(pdf::detail::pdfLibraryFile, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// One test of its own executable: nothing else in the process has read a PDF before it.
TEST(PdfLibrary, IsLoadedByTheFirstPdfAndNotByXml)
{
    // Holds only when this is the first test of its executable. The XML read below asks for rules
    // and face comparison and still must not load the module.
    ASSERT_FALSE(moduleLoaded());
    vellora::parser::ReadOptions options;
    options.checkRules = true;
    options.comparePdfFaces = true;
    const auto xml = vellora::parser::VelloraDocument::fromFile(
        VELLORA_TEST_DATA_DIR "/header-invoice.xml", options);
    ASSERT_TRUE(std::holds_alternative<vellora::parser::VelloraDocument>(xml));
    EXPECT_FALSE(moduleLoaded());

    const std::string bytes = vellora::testsupport::pdfWithEmbeddedFiles(
        {{"factur-x.xml", "<Invoice/>", ""}}, "Rechnung 4711");
    // The first PDF read is what loads the module, as the next line checks.
    const std::optional<pdf::EmbeddedInvoice> invoice = pdf::findEmbeddedInvoice(bytes);
    EXPECT_TRUE(moduleLoaded());
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->name, "factur-x.xml");
    EXPECT_EQ(invoice->bytes, "<Invoice/>");
    // Served by the same loaded module; one string per page, and the fixture makes one page
    // carrying its text.
    const std::optional<std::vector<std::string>> texts = pdf::pageTexts(bytes);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), 1U);
    EXPECT_NE(texts->front().find("Rechnung 4711"), std::string::npos) << texts->front();
}

struct LoadCase
{
    const char *name;
    const char *file;
    // Expected start of the error text; only the prefix is compared because the loader's own
    // message may go on after it.
    std::string problem; // empty: loads
};

class PdfModuleLoad : public testing::TestWithParam<LoadCase>
{};

TEST_P(PdfModuleLoad, GivesTheModuleOrWhyNot)
{
    const std::variant<PdfModule, std::string> loaded = pdf::detail::loadPdfModule(GetParam().file);
    if (GetParam().problem.empty()) {
        ASSERT_TRUE(std::holds_alternative<PdfModule>(loaded)) << std::get<std::string>(loaded);
        const PdfModule &module = std::get<PdfModule>(loaded);
        // Empty bytes give nullopt from pageTexts rather than a failure.
        EXPECT_EQ(module.library->interface, pdf::detail::pdfLibraryInterface);
        EXPECT_EQ(module.library->pageTexts(""), std::nullopt);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    const std::string &problem = std::get<std::string>(loaded);
    EXPECT_EQ(problem.substr(0, GetParam().problem.size()), GetParam().problem) << problem;
}

// A missing file reports the loader's error after the name. libc loads but lacks the
// vellora_pdf_library entry, and is refused for that.
INSTANTIATE_TEST_SUITE_P(
    Files, PdfModuleLoad,
    testing::Values(LoadCase{"ours", pdf::detail::pdfLibraryFile, ""},
                    LoadCase{"missing", "libvellora-missing.so",
                             "libvellora-missing.so (Vellora's PDF reader) cannot be loaded: "
                             "libvellora-missing.so: cannot open shared object file"},
                    LoadCase{"not_ours", "libc.so.6",
                             "libc.so.6 (Vellora's PDF reader) cannot be loaded: it has no "
                             "vellora_pdf_library"}),
    [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST(PdfModuleLoad, WithoutTheModuleAPdfHasNoFilesAndSaysWhy)
{
    // The returned object lists no names and reports the given message as its damage; every
    // per-index query, even index 0, answers nullopt.
    const auto files = pdf::detail::withoutFiles("libvellora-pdf.so cannot be loaded: gone");
    EXPECT_TRUE(files->names().empty());
    EXPECT_EQ(files->damage(), "libvellora-pdf.so cannot be loaded: gone");
    EXPECT_EQ(files->decode(0, 100), std::nullopt);
    EXPECT_EQ(files->description(0), std::nullopt);
    EXPECT_EQ(files->mimeType(0), std::nullopt);
}

} // namespace
