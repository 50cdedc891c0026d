// SPDX-License-Identifier: MIT
// Runs the vellora-dump program as a user would and checks its streams and exit status.
#include "cli/batch.h"
#include "support/invoicegenerator.h"
#include "support/pdffixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

struct DumpRun
{
    // Exit code of the program, or -1 when it did not exit normally, for example when a signal
    // ended it.
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string &argument)
{
    // Wraps the argument in single quotes for the shell; a quote inside is closed, escaped and
    // reopened, so it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : argument) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

DumpRun dump(const std::vector<std::string> &arguments)
{
    // popen captures only standard output, so standard error goes to a file named after the
    // process id, which keeps test processes that run side by side apart.
    const auto errFile =
        std::filesystem::temp_directory_path() / ("vellora-dump-err-" + std::to_string(::getpid()));
    std::string command = quoted(VELLORA_BINARY_DIR "/vellora-dump");
    for (const auto &argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " 2>" + quoted(errFile.string());
    DumpRun run;
    FILE *pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // The output is read to its end before pclose, so the program never stalls on a full pipe.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errStream(errFile);
    std::stringstream err;
    err << errStream.rdbuf();
    run.err = err.str();
    // Removed so the next run in this process starts without the last run's text.
    std::filesystem::remove(errFile);
    return run;
}

const std::string data = VELLORA_TEST_DATA_DIR;
const std::string corpus = VELLORA_SHARED_DIR "/corpus";

class DumpFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // A folder per process for the files the tests write; TearDown removes it after every
        // test.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vellora-dump-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string write(const std::string &name, const std::string &bytes)
    {
        const auto path = m_folder / name;
        // Binary mode writes bytes such as \xff and \0 unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path m_folder;
};

TEST_F(DumpFiles, ValidInvoicePrintsTheModelAndExitsZero)
{
    const DumpRun run = dump({data + "/header-invoice.xml"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const Json json = Json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto &item : json.items()) {
        keys.push_back(item.key());
    }
    // ordered_json keeps the keys in the order printed, so this checks the program's key order,
    // not only that the keys are present.
    EXPECT_EQ(keys, (std::vector<std::string>{"validation", "message", "document", "sepa", "damage",
                                              "syntax", "container"}));
    EXPECT_EQ(json["validation"], "valid");
    EXPECT_TRUE(json["container"].is_null());
    EXPECT_EQ(json["syntax"], "UBL");
    EXPECT_TRUE(json["message"].is_null());
    EXPECT_TRUE(json["damage"].is_null());
    const Json &document = json["document"];
    EXPECT_EQ(document["documentType"], "Invoice");
    EXPECT_EQ(document["documentID"], "HDR-2024-001");
    EXPECT_EQ(document["issueDate"], "2024-03-01");
    EXPECT_EQ(document["currency"], "EUR");
    EXPECT_EQ(document["ublVersion"], "2.1");
    // Every field of the record, in declaration order, lists as arrays, absent as null.
    std::vector<std::string> documentKeys;
    for (const auto &item : document.items()) {
        documentKeys.push_back(item.key());
    }
    EXPECT_EQ(documentKeys,
              (std::vector<std::string>{"documentType",     "documentID",       "issueDate",
                                        "currency",         "ublVersion",       "supplierParty",
                                        "customerParty",    "monetaryTotal",    "taxTotal",
                                        "invoiceLines",     "creditNoteLines",  "attachments",
                                        "paymentMeans",     "paymentTerms",     "allowanceCharges",
                                        "orderReference",   "billingReference", "contractReference",
                                        "projectReference", "delivery",         "invoicePeriod"}));
    EXPECT_TRUE(document["invoiceLines"].is_array());
    EXPECT_TRUE(document["creditNoteLines"].is_array());
}

// The syntax a file was read in, or null when no document was read.
TEST_F(DumpFiles, SyntaxNamesTheReaderThatReadTheFile)
{
    struct Case
    {
        const char *name;
        std::string text;
        int status;
        const char *message; // nullptr: valid
        const char *syntax;  // nullptr: null
    };
    const Case cases[] = {
        {"cii",
         "<rsm:CrossIndustryInvoice "
         "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
         "<rsm:ExchangedDocument><ID>C-1</ID></rsm:ExchangedDocument>"
         "</rsm:CrossIndustryInvoice>",
         0, nullptr, "CII"},
        {"ubl", "<Invoice><ID>U-1</ID></Invoice>", 0, nullptr, "UBL"},
        {"zugferd1",
         "<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>", 1,
         "Unsupported format: ZUGFeRD 1.0", nullptr},
        {"order", "<Order/>", 1, "Not a valid UBL document", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's file is named after the case, which SCOPED_TRACE also shows on failure.
        const DumpRun run = dump({write(std::string(c.name) + ".xml", c.text)});
        EXPECT_EQ(run.status, c.status);
        const Json json = Json::parse(run.out);
        EXPECT_EQ(json["validation"], c.message ? "invalid" : "valid");
        if (c.message) {
            EXPECT_EQ(json["message"], c.message);
            EXPECT_TRUE(json["document"].is_null());
        }
        if (c.syntax) {
            EXPECT_EQ(json["syntax"], c.syntax);
        } else {
            EXPECT_TRUE(json["syntax"].is_null());
        }
    }
}

// A PDF is read through the invoice XML it embeds; the container names the file read.
TEST_F(DumpFiles, PdfPrintsItsContainerAndTheEmbeddedInvoice)
{
    using vellora::testsupport::pdfWithEmbeddedFiles;
    const std::string cii =
        "<rsm:CrossIndustryInvoice "
        "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
        "<rsm:ExchangedDocument><ID>P-1</ID></rsm:ExchangedDocument>"
        "</rsm:CrossIndustryInvoice>";

    const DumpRun facturx =
        dump({write("facturx.pdf", pdfWithEmbeddedFiles({{"factur-x.xml", cii, ""}}))});
    EXPECT_EQ(facturx.status, 0);
    Json json = Json::parse(facturx.out);
    EXPECT_EQ(json["validation"], "valid");
    EXPECT_EQ(json["syntax"], "CII");
    EXPECT_EQ(json["container"],
              Json::parse(R"({"format": "PDF", "embeddedName": "factur-x.xml"})"));

    const DumpRun none = dump({write("plain.pdf", pdfWithEmbeddedFiles({}))});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "");
    json = Json::parse(none.out);
    EXPECT_EQ(json["validation"], "invalid");
    EXPECT_EQ(json["message"], "No e-invoice XML embedded in this PDF");
    for (const char *key : {"document", "sepa", "damage", "syntax"}) {
        EXPECT_TRUE(json[key].is_null()) << key;
    }
    // Even without an embedded invoice the container is named, with a null embedded name.
    EXPECT_EQ(json["container"], Json::parse(R"({"format": "PDF", "embeddedName": null})"));

    // The embedded bytes must be UTF-8, as a file's own.
    const std::string latin1 =
        write("latin1.pdf",
              pdfWithEmbeddedFiles({{"factur-x.xml", "<Invoice><ID>\xe9</ID></Invoice>", ""}}));
    const DumpRun unreadable = dump({latin1});
    // Bytes that cannot be read give status 2, nothing on standard output, and a message on
    // standard error.
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.out, "");
    // rfind with position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(unreadable.err.rfind("vellora-dump: " + latin1 + ": not UTF-8", 0), 0u)
        << unreadable.err;
}

TEST_F(DumpFiles, NotUblPrintsTheOutcomeAndExitsOne)
{
    const DumpRun run = dump({write("order.xml", "<Order/>")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["validation"], "invalid");
    EXPECT_EQ(json["message"], "Not a valid UBL document");
    EXPECT_TRUE(json["document"].is_null());
    EXPECT_TRUE(json["sepa"].is_null());
}

TEST_F(DumpFiles, DamagedFilesNameTheFirstXmlErrorWhateverTheOutcome)
{
    // Damage is reported whatever the outcome: the cut file still counts as a valid invoice, while
    // the broken order and the empty file are invalid.
    for (const auto &[name, text, validation, damage] :
         std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"cut.xml", "<Invoice><ID>CUT</ID><IssueDate>2024-01", "valid",
              "line 1, column 40: Premature end of data in tag IssueDate line 1"},
             {"broken-order.xml", "<Order><ID>1</I></Order>", "invalid",
              "line 1, column 17: Opening and ending tag mismatch: ID line 1 and I"},
             {"empty.xml", "", "invalid", "Document is empty"}}) {
        const DumpRun run = dump({write(name, text)});
        const Json json = Json::parse(run.out);
        EXPECT_EQ(json["validation"], validation) << name;
        EXPECT_EQ(json["damage"], damage) << name;
    }
}

TEST_F(DumpFiles, UnreadableFilesPrintOneLineAndExitTwo)
{
    const std::string latin1 = write("latin1.xml", "<Invoice><ID>M\xfcller</ID></Invoice>");
    // The length 6 keeps the NUL bytes, at which the constructor taking only a char pointer would
    // stop.
    const std::string utf16 = write("utf16.xml", std::string("\xff\xfe<\0/\0", 6));
    const std::string missing = (m_folder / "missing.xml").string();
    const std::string folder = m_folder.string();
    for (const auto &[path, reason] :
         std::vector<std::pair<std::string, std::string>>{{latin1, "not UTF-8"},
                                                          {utf16, "UTF-16"},
                                                          {missing, "no such file"},
                                                          {folder, "is a folder"}}) {
        const DumpRun run = dump({path});
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_EQ(run.out, "") << path;
        EXPECT_EQ(run.err.rfind("vellora-dump: " + path + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        // Exactly one newline: the reason fits on a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(DumpFiles, SeveralFilesGiveAnArrayAndTheHighestStatus)
{
    const std::string order = write("order file.xml", "<Order/>");
    const std::string missing = (m_folder / "missing.xml").string();
    // Statuses 0, 1 and 2 give 2 overall; standard error stays empty because in a batch the
    // missing file's reason goes into the JSON under "error".
    const DumpRun run = dump({data + "/header-invoice.xml", order, missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "");
    const Json json = Json::parse(run.out);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[0]["file"], data + "/header-invoice.xml");
    EXPECT_EQ(json[0]["validation"], "valid");
    EXPECT_EQ(json[1]["file"], order);
    EXPECT_EQ(json[1]["validation"], "invalid");
    EXPECT_EQ(json[2]["file"], missing);
    EXPECT_TRUE(json[2]["error"].is_string());
    // An unreadable file's object has "error" in place of the validation fields.
    EXPECT_FALSE(json[2].contains("validation"));

    const DumpRun twoValid = dump({data + "/header-invoice.xml", data + "/header-invoice.xml"});
    EXPECT_EQ(twoValid.status, 0);
}

// --findings adds the EN 16931 rules the invoice breaks; an error among them makes the exit
// status 3, so that scripts can tell.
TEST_F(DumpFiles, FindingsListTheBrokenRulesAndExitThreeOnErrors)
{
    const DumpRun run = dump({"--findings", data + "/header-invoice.xml"});
    // The header invoice breaks rules with error severity, among them BR-06, so the status is 3
    // although it reads as valid.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    const Json json = Json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto &item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"validation", "message", "document", "sepa", "damage",
                                              "syntax", "container", "findings"}));
    EXPECT_EQ(json["validation"], "valid");
    const Json &findings = json["findings"];
    ASSERT_TRUE(findings.is_array());
    ASSERT_FALSE(findings.empty());
    const Json *sellerName = nullptr;
    for (const Json &finding : findings) {
        std::vector<std::string> fields;
        for (const auto &item : finding.items()) {
            fields.push_back(item.key());
        }
        EXPECT_EQ(fields, (std::vector<std::string>{"rule", "severity", "message", "businessTerms",
                                                    "line"}));
        if (finding["rule"] == "BR-06") {
            sellerName = &finding;
        }
    }
    ASSERT_NE(sellerName, nullptr);
    EXPECT_EQ((*sellerName)["severity"], "error");
    EXPECT_EQ((*sellerName)["message"], "The seller name (BT-27) is missing.");
    EXPECT_EQ((*sellerName)["businessTerms"], Json::array({"BT-27"}));
    EXPECT_TRUE((*sellerName)["line"].is_number_integer());

    // Without the option, neither the key nor the status changes.
    const DumpRun plain = dump({data + "/header-invoice.xml"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_FALSE(Json::parse(plain.out).contains("findings"));
}

TEST_F(DumpFiles, FindingsOfACleanInvoiceAndOfNoInvoice)
{
    const DumpRun clean = dump({"--findings", data + "/rules/clean-invoice.xml"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(Json::parse(clean.out)["findings"], Json::array());

    const std::string order = write("order.xml", "<Order/>");
    const DumpRun none = dump({"--findings", order});
    EXPECT_EQ(none.status, 1);
    // No document was read, so there is nothing to check: the findings are null, not an empty
    // list, and the status is 1.
    EXPECT_TRUE(Json::parse(none.out)["findings"].is_null());
}

// With several files, an unreadable (2) or invalid (1) file outranks rule errors (3).
TEST_F(DumpFiles, FindingsStatusOfSeveralFiles)
{
    const std::string clean = data + "/rules/clean-invoice.xml";
    const std::string errors = data + "/header-invoice.xml";
    const std::string order = write("order.xml", "<Order/>");
    const std::string missing = (m_folder / "missing.xml").string();
    struct Case
    {
        std::vector<std::string> files;
        int status;
    };
    // The ranking is 2 above 1 above 3 above 0, so {errors, order} gives 1, not 3.
    const Case cases[] = {
        {{clean, clean}, 0},  {{clean, errors}, 3}, {{errors, clean}, 3},
        {{errors, order}, 1}, {{order, errors}, 1}, {{errors, missing}, 2},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments{"--findings"};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        const DumpRun run = dump(arguments);
        EXPECT_EQ(run.status, c.status) << c.files[0] << " " << c.files[1];
        const Json json = Json::parse(run.out);
        ASSERT_TRUE(json.is_array());
        EXPECT_TRUE(json[0].contains("findings") || json[0].contains("error"));
    }
}

// --terms adds the flat list of business terms as the last key, to every object of a run;
// null where no document was read. Without it nothing changes.
TEST_F(DumpFiles, TermsListEveryBusinessTermOnRequest)
{
    const std::string order = write("order.xml", "<Order/>");
    const DumpRun plain = dump({data + "/header-invoice.xml"});
    EXPECT_FALSE(Json::parse(plain.out).contains("terms"));

    const DumpRun one = dump({"--terms", data + "/header-invoice.xml"});
    EXPECT_EQ(one.status, 0);
    const Json json = Json::parse(one.out);
    // std::prev of end gives the last key, which must be "terms".
    EXPECT_EQ(std::prev(json.end()).key(), "terms");
    // The rest is what the run without --terms printed.
    Json withoutTerms = json;
    withoutTerms.erase("terms");
    EXPECT_EQ(withoutTerms, Json::parse(plain.out));
    ASSERT_TRUE(json["terms"].is_array());
    const Json invoiceNumber = {{"term", "BT-1"}, {"value", "HDR-2024-001"}};
    EXPECT_NE(std::find(json["terms"].begin(), json["terms"].end(), invoiceNumber),
              json["terms"].end())
        << json["terms"].dump(1);
    for (const Json &term : json["terms"]) {
        EXPECT_TRUE(term["term"].is_string() && term["value"].is_string()) << term.dump();
    }

    const DumpRun several = dump({"--terms", data + "/header-invoice.xml", order});
    EXPECT_EQ(several.status, 1);
    const Json array = Json::parse(several.out);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array[0]["terms"], json["terms"]);
    // The order file has no document, so its terms are null while the invoice keeps the terms of
    // its one-file run.
    EXPECT_TRUE(array[1]["terms"].is_null());
}

// Several files are read on several threads; what comes out must be what one-file runs
// give, put together in order: each object with its "file" key first, an unreadable file's
// reason (the one-file run's message) under "error", and the combined status.
class DumpBatch : public DumpFiles
{
protected:
    // The bytes and status a batch of `files` must give, made from one-file runs.
    DumpRun expectedBatch(const std::vector<std::string> &options,
                          const std::vector<std::string> &files)
    {
        Json array = Json::array();
        int status = 0;
        for (const std::string &file : files) {
            std::vector<std::string> arguments = options;
            arguments.push_back(file);
            // The printed argument list keys a cache of one-file runs, since the same file and
            // options recur across lists and modes and each run starts the program.
            const std::string key = testing::PrintToString(arguments);
            auto known = m_single.find(key);
            if (known == m_single.end()) {
                known = m_single.emplace(key, dump(arguments)).first;
            }
            const DumpRun &one = known->second;
            Json entry = Json::object();
            entry["file"] = file;
            // Empty output means the file could not be read: the error is the one-file message
            // without its prefix and closing newline, so "vellora-dump: /x/missing.xml: no such
            // file\n" gives "no such file".
            if (one.out.empty()) {
                const std::string prefix = "vellora-dump: " + file + ": ";
                EXPECT_EQ(one.status, 2) << file;
                EXPECT_EQ(one.err.rfind(prefix, 0), 0u) << one.err;
                EXPECT_EQ(one.err.back(), '\n');
                entry["error"] = one.err.substr(prefix.size(), one.err.size() - prefix.size() - 1);
            } else {
                EXPECT_EQ(one.err, "") << file;
                const Json object = Json::parse(one.out);
                // The file's keys are copied after "file", so "file" stays first and the rest keep
                // their one-file order.
                for (const auto &item : object.items()) {
                    entry[item.key()] = item.value();
                }
            }
            array.push_back(std::move(entry));
            // The highest status, save that rule errors (3) rank below 1 and 2.
            const auto rank = [](int s) { return s == 3 ? 1 : 2 * s; };
            if (rank(one.status) > rank(status)) {
                status = one.status;
            }
        }
        // Indent 2, non-ASCII left unescaped, invalid UTF-8 replaced instead of throwing, and a
        // closing newline, as the program is expected to print it.
        return DumpRun{status, array.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                       ""};
    }

    // One-file runs cached for one test, since Google Test makes a new fixture for each.
    std::map<std::string, DumpRun> m_single;
};

TEST_F(DumpBatch, SeveralFilesGiveWhatOneFileRunsGiveInOrder)
{
    const std::string header = data + "/header-invoice.xml";
    const std::string clean = data + "/rules/clean-invoice.xml";
    const std::string missing = (m_folder / "missing.xml").string();
    const std::string empty = write("empty.xml", "");
    const std::string order = write("order.xml", "<Order/>");
    const std::string latin1 = write("latin1.xml", "<Invoice><ID>\xe9</ID></Invoice>");
    const std::string pdf = corpus + "/cii/mustangproject/EN16931_1_Teilrechnung.pdf";
    const std::string envelope = corpus + "/ubl/oxalis/peppol-bis-invoice-sbdh.xml";
    // Large enough for the rule check to take two threads of its own.
    const std::string large = write("large.xml", vellora::testing::generateInvoice(700));
    const std::string largeCii = write("large-cii.xml", vellora::testing::generateCiiInvoice(300));

    // Header and PDF each appear twice, so a batch that repeats a file is covered.
    const std::vector<std::string> mixed = {header, missing, empty,    pdf,   large, header,
                                            order,  latin1,  envelope, clean, pdf,   largeCii};
    // Longer than the files read ahead of the one written next: the places are taken again.
    std::vector<std::string> long_;
    for (int i = 0; i < 3; ++i) {
        // Three copies make 36 files.
        long_.insert(long_.end(), mixed.begin(), mixed.end());
    }
    struct Case
    {
        const char *name;
        std::vector<std::string> files;
    };
    const Case lists[] = {
        {"mixed", mixed},
        {"long", long_},
        {"two of a kind", {clean, clean}},
        {"large first", {large, clean, order}},
        {"all unreadable", {missing, latin1, missing}},
        {"pdfs", {pdf, pdf, pdf}},
    };
    const std::vector<std::string> modes[] = {
        {}, {"--terms"}, {"--findings"}, {"--terms", "--findings"}};
    for (const std::vector<std::string> &options : modes) {
        for (const Case &list : lists) {
            SCOPED_TRACE(testing::PrintToString(options) + " " + list.name);
            std::vector<std::string> arguments = options;
            arguments.insert(arguments.end(), list.files.begin(), list.files.end());
            const DumpRun batch = dump(arguments);
            const DumpRun expected = expectedBatch(options, list.files);
            EXPECT_EQ(batch.status, expected.status);
            EXPECT_EQ(batch.err, "");
            // Byte for byte; on a difference, the first place it shows.
            const auto [ours, theirs] = std::mismatch(batch.out.begin(), batch.out.end(),
                                                      expected.out.begin(), expected.out.end());
            EXPECT_TRUE(ours == batch.out.end() && theirs == expected.out.end())
                << "differs at byte " << (ours - batch.out.begin()) << " of " << batch.out.size()
                << ": " << batch.out.substr(ours - batch.out.begin(), 200)
                << "\nexpected: " << expected.out.substr(theirs - expected.out.begin(), 200);
        }
    }
}

// In the program, the pool has as many threads as cores; here any number gives the same
// text, in the same pieces' order, whatever thread finishes first.
TEST_F(DumpBatch, AnyNumberOfThreadsWritesTheSameText)
{
    const std::string large = write("large.xml", vellora::testing::generateInvoice(400));
    const std::vector<std::string> files = {
        large,
        data + "/header-invoice.xml",
        (m_folder / "missing.xml").string(),
        corpus + "/cii/mustangproject/EN16931_1_Teilrechnung.pdf",
        data + "/rules/clean-invoice.xml",
        large,
        write("order.xml", "<Order/>"),
        data + "/header-invoice.xml",
        data + "/rules/clean-invoice.xml",
    };
    vellora::cli::DumpRequest request;
    // All options are on, so the most output is written and the most work runs on the threads.
    request.options.checkRules = true;
    request.options.comparePdfFaces = true;
    request.options.readTerms = true;
    request.withTerms = true;
    std::string first;
    // From one thread to more threads than there are files, 32 for 9.
    for (const unsigned threads : {1u, 2u, 3u, 8u, 32u}) {
        SCOPED_TRACE(threads);
        std::string text;
        const vellora::cli::BatchOutcome outcome =
            vellora::cli::dumpFiles(files, request, threads, [&](std::string_view piece) {
                EXPECT_FALSE(piece.empty());
                text += piece;
                return true;
            });
        EXPECT_TRUE(outcome.written);
        EXPECT_EQ(outcome.status, 2); // the missing file
        const Json json = Json::parse(text);
        ASSERT_EQ(json.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(json[i]["file"], files[i]);
        }
        if (first.empty()) {
            first = text;
        } else {
            // Every thread count must give text identical to the first's, byte for byte.
            EXPECT_TRUE(text == first);
        }
    }

    // No files: an empty array. A sink that refuses some text is told no more, and the run
    // still reads every file for its status.
    std::string none;
    EXPECT_TRUE(vellora::cli::dumpFiles({}, request, 2, [&](std::string_view piece) {
                    none += piece;
                    return true;
                }).written);
    // No files give "[]" alone.
    EXPECT_EQ(none, "[]");
    for (const unsigned threads : {1u, 2u, 8u}) {
        int calls = 0;
        const std::vector<std::string> valid = {data + "/rules/clean-invoice.xml",
                                                data + "/header-invoice.xml", large};
        const vellora::cli::BatchOutcome refused =
            vellora::cli::dumpFiles(valid, request, threads, [&](std::string_view) {
                ++calls;
                // The first call returns true and the second false, after which the sink is not
                // called again, so calls ends at 2; the header invoice's rule errors still make
                // the status 3.
                return calls < 2;
            });
        EXPECT_FALSE(refused.written);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(refused.status, 3);
    }
}

// A reader that goes away (`vellora-dump … | head -c 10`) ends the run as it always has:
// with SIGPIPE as usual, the signal ends it; with SIGPIPE ignored, the write fails and the
// run says so and exits 2. Either way it ends, without hanging.
TEST_F(DumpBatch, AClosedPipeEndsTheRun)
{
    // A large invoice repeated makes the output far longer than the ten bytes head reads, so the
    // program meets the closed pipe while still writing.
    const std::string large = write("large.xml", vellora::testing::generateInvoice(2000));
    std::string command = quoted(VELLORA_BINARY_DIR "/vellora-dump") + " --terms --findings";
    for (int i = 0; i < 6; ++i) {
        command += " " + quoted(large) + " " + quoted(data + "/header-invoice.xml");
    }
    const auto statusFile = m_folder / "status";
    const auto errFile = m_folder / "err";
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as usual");
        // trap '' PIPE makes the shell ignore SIGPIPE, which the program inherits, so its write
        // fails instead; echo $? saves the program's own status, since a pipeline reports head's.
        const std::string shell = std::string(ignored ? "trap '' PIPE; " : "") + "{ " + command +
                                  " 2>" + quoted(errFile.string()) + "; echo $? >" +
                                  quoted(statusFile.string()) + "; } | head -c 10";
        FILE *pipe = ::popen(("sh -c " + quoted(shell)).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 256> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            out.append(buffer.data(), n);
        }
        // pclose reports the status of head, the last command of the pipeline.
        EXPECT_EQ(::pclose(pipe), 0);
        // Exactly the first ten bytes of the output.
        EXPECT_EQ(out, "[\n  {\n    ");
        std::ifstream statusStream(statusFile);
        int status = -1;
        statusStream >> status;
        std::ifstream errStream(errFile);
        std::stringstream err;
        err << errStream.rdbuf();
        if (ignored) {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(err.str(), "vellora-dump: cannot write the output\n");
        } else {
            // The shell reports a command ended by a signal as 128 plus the signal's number.
            EXPECT_EQ(status, 128 + SIGPIPE);
            EXPECT_EQ(err.str(), "");
        }
    }
}

TEST(DumpUsage, WrongUsageExits64AndHelpExitsZero)
{
    const DumpRun none = dump({});
    // No file at all is a usage error: status 64 and the usage text on standard error.
    EXPECT_EQ(none.status, 64);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("usage: vellora-dump"), std::string::npos);

    const DumpRun unknown = dump({"--frobnicate", data + "/header-invoice.xml"});
    EXPECT_EQ(unknown.status, 64);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("usage: vellora-dump"), std::string::npos);

    const DumpRun help = dump({"--help"});
    EXPECT_EQ(help.status, 0);
    // Asked for, the usage text goes to standard output with status 0.
    EXPECT_NE(help.out.find("usage: vellora-dump"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

TEST(DumpUsage, VersionAnswersBeforeAnyFile)
{
    for (const char *option : {"--version", "-v"}) {
        SCOPED_TRACE(option);
        // The file named after it is neither read nor complained about.
        const DumpRun version = dump({option, "/nonexistent/invoice.xml"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "vellora-dump " VELLORA_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }
    // After "--" it is a file name like any other.
    const DumpRun file = dump({"--", "--version"});
    // Taken as a file name, --version does not exist and gives status 2 with the name in the
    // message.
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.out, "");
    EXPECT_NE(file.err.find("--version"), std::string::npos);
}

} // namespace
