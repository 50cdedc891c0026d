// SPDX-License-Identifier: MIT
// Files built to hurt the reader: each opens with its expected outcome, in bounded time,
// reads no local file and opens no connection.
#include "cli/dumpjson.h"
#include "parser/velloradocument.h"
#include "sepa/sepaqrcodeservice.h"
#include "support/hostilefiles.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

using namespace vellora::parser;
using vellora::testing::HostileFile;
using vellora::testing::secretMarker;

namespace {

// A listening socket on the loopback address: whether anyone connected to it.
class Listener
{
public:
    Listener()
    {
        // SOCK_NONBLOCK makes the later accept return -1 at once when no connection waits, so
        // wasContacted never blocks the test.
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // Zero-initialised, so sin_port stays 0 and bind lets the kernel choose any free port on
        // the loopback address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 4);
        // getsockname reads back the address the kernel bound, which is the only way to learn the
        // chosen port; length is both input size and output size.
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        // The port arrives in network byte order and is kept in host order for the URL.
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_socket); }
    // Copies are deleted because two copies would close the same descriptor twice.
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // The URL handed to hostileFiles: any request a parser makes to it ends up as a connection on
    // this socket.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/x"; }
    bool wasContacted() const
    {
        // A connection the kernel completed waits in the listen backlog until accepted, so one
        // call after all files are read covers every file; the peer is closed at once because only
        // its arrival matters.
        const int peer = ::accept(m_socket, nullptr, nullptr);
        if (peer >= 0) {
            ::close(peer);
            return true;
        }
        return false;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

using Check = std::function<void(const VelloraDocument &)>;

// The defaults describe a file that opens, yields a UBL model, has no damage text and needs no
// further check.
struct Expected
{
    // Every member has its default, so that a row names only what it expects.
    std::optional<DocumentReadError::Kind> readError = std::nullopt; // the file does not open
    // Compared with whether ublInfo() is non-null after reading.
    bool valid = true;
    std::optional<std::string> damage = std::nullopt; // nullopt: well-formed; else a part of
                                                      // the damage text
    Check check = [](const VelloraDocument &) {};
};

// Dereferences without a test, so it may only run when ublInfo() is non-null; checks are called
// only in that case.
const vellora::model::UBLDocumentInfo &info(const VelloraDocument &document)
{
    return *document.ublInfo();
}

// Returns "" both when the terms or their note are absent and when the note is empty, so an
// expectation of "" accepts either.
std::string firstTermsNote(const VelloraDocument &document)
{
    const auto &terms = info(document).paymentTerms;
    return terms && terms->note ? *terms->note : std::string();
}

const std::map<std::string, Expected> &expectations()
{
    // Built once, on the first call, by an immediately invoked lambda; keys must match the names
    // hostileFiles gives exactly, or the lookup in the test fails.
    static const std::map<std::string, Expected> table = [] {
        std::map<std::string, Expected> t;
        // Shared check: the document ID survives whatever else the file does.
        const Check idRead = [](const VelloraDocument &d) { EXPECT_EQ(info(d).documentID, "H-1"); };
        // Entities of the file's own DTD are not loaded: the references read as nothing.
        t["external_entity_local_file"] = {std::nullopt, true, std::nullopt,
                                           [](const auto &d) { EXPECT_EQ(firstTermsNote(d), ""); }};
        t["external_entity_http"] = {std::nullopt, true, std::nullopt, idRead};
        t["external_parameter_entity"] = {std::nullopt, true, std::nullopt, idRead};
        t["billion_laughs"] = {std::nullopt, true, "entity", idRead};
        t["quadratic_blowup"] = {std::nullopt, true, "more than 16 MiB", [](const auto &d) {
                                     EXPECT_EQ(info(d).documentID, "H-1");
                                     EXPECT_EQ(firstTermsNote(d), "");
                                 }};
        t["nesting_100000_deep"] = {std::nullopt, true, "nested deeper than 256 levels", idRead};
        t["text_node_5_mb"] = {std::nullopt, true, std::nullopt, [](const auto &d) {
                                   EXPECT_EQ(firstTermsNote(d), std::string(5'000'000, 'n'));
                               }};
        t["base64_attachment_50_mb"] = {
            std::nullopt, true, std::nullopt, [](const auto &d) {
                ASSERT_EQ(info(d).attachments.size(), 1u);
                ASSERT_TRUE(info(d).attachments[0].embeddedData.has_value());
                EXPECT_EQ(info(d).attachments[0].embeddedData->str().size(), 50'000'000u);
            }};
        // Cut in the declaration: no Invoice element; cut later: the start of one, damaged.
        t["truncated_at_100_per_mille"] = {std::nullopt, false, "line 1, column"};
        // The four later cuts share one expectation, so a model exists and the ID is still read.
        for (const char *cut : {"truncated_at_350_per_mille", "truncated_at_600_per_mille",
                                "truncated_at_850_per_mille", "truncated_in_the_last_end_tag"}) {
            t[cut] = {std::nullopt, true, "line ", idRead};
        }
        t["nul_bytes"] = {std::nullopt, true, "Char 0x0 out of allowed range"};
        // Only the first member is given; the rest keep their defaults, which the test never looks
        // at because a read error ends that file's checks.
        t["utf16le_with_bom"] = {DocumentReadError::Kind::notUtf8};
        t["utf16be_with_bom"] = {DocumentReadError::Kind::notUtf8};
        t["utf16le_without_bom"] = {DocumentReadError::Kind::notUtf8};
        t["overlong_utf8"] = {DocumentReadError::Kind::notUtf8};
        t["bom_and_comment_before_declaration"] = {
            std::nullopt, true, "XML declaration allowed only at the start", idRead};
        t["attribute_of_100000_characters"] = {std::nullopt, true, std::nullopt, [](const auto &d) {
                                                   ASSERT_EQ(info(d).attachments.size(), 1u);
                                                   EXPECT_EQ(info(d).attachments[0].mimeType,
                                                             std::string(100'000, 'E'));
                                               }};
        // No number that large is held: the amount reads as absent, and there is no payment.
        t["decimal_1e999999999"] = {
            std::nullopt, true, std::nullopt, [](const auto &d) {
                EXPECT_EQ(info(d).monetaryTotal->payableAmount, std::nullopt);
                EXPECT_EQ(info(d).monetaryTotal->lineExtensionAmount, std::nullopt);
                // With no payable amount there is nothing to pay, so no payment info is made from
                // the model.
                EXPECT_EQ(vellora::sepa::SEPAQRCodeService().makePaymentInfo(info(d), {}),
                          std::nullopt);
            }};
        // The model says what the file says; the names are made safe where a file is saved.
        t["hostile_attachment_names"] = {
            std::nullopt, true, std::nullopt, [](const auto &d) {
                ASSERT_EQ(info(d).attachments.size(), 7u);
                EXPECT_EQ(info(d).attachments[0].filename, "../../.bashrc");
                EXPECT_EQ(info(d).attachments[5].filename, "a\nb\t.pdf");
                // filename is optional, hence ->; the name is kept at its full 10,004 characters.
                EXPECT_EQ(info(d).attachments[6].filename->size(), 10'004u);
            }};
        return t;
    }();
    return table;
}

class HostileFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process ID in the folder name keeps parallel test processes from sharing or deleting
        // each other's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vellora-hostile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_secret = m_folder / "secret.txt";
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before any file is read.
        std::ofstream(m_secret) << secretMarker;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    std::filesystem::path m_secret;
};

TEST_F(HostileFiles, EachOpensWithItsOutcomeAndTouchesNothingOutside)
{
    // Made before the files so that its port is written into them, and alive until after the last
    // read.
    Listener listener;
    const std::vector<HostileFile> files =
        vellora::testing::hostileFiles(m_secret.string(), listener.address());
    // Equal counts, together with every file finding its row below, leave no row unused unless two
    // files share a name.
    ASSERT_EQ(files.size(), expectations().size());
    for (const HostileFile &file : files) {
        SCOPED_TRACE(file.name);
        const auto found = expectations().find(file.name);
        ASSERT_NE(found, expectations().end());
        const Expected &expected = found->second;

        // steady_clock is monotonic, so a clock change cannot distort the measured read time.
        const auto start = std::chrono::steady_clock::now();
        VelloraDocument::ReadResult read = VelloraDocument::fromBytes(file.bytes);
        // Far below what a hang would take, far above what the slowest case needs here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

        // For a file that must not open, only the error kind is checked; continue also skips the
        // dump check.
        if (expected.readError) {
            ASSERT_TRUE(std::holds_alternative<DocumentReadError>(read));
            EXPECT_EQ(std::get<DocumentReadError>(read).kind, *expected.readError);
            continue;
        }
        // Prints the read error's reason on failure; ASSERT stops the whole test, so later files
        // go unchecked.
        ASSERT_TRUE(std::holds_alternative<VelloraDocument>(read))
            << std::get<DocumentReadError>(read).reason;
        const VelloraDocument &document = std::get<VelloraDocument>(read);
        EXPECT_EQ(document.ublInfo() != nullptr, expected.valid);
        if (expected.damage) {
            ASSERT_TRUE(document.damage().has_value());
            // A substring match: the expected text only needs to occur somewhere in the damage
            // message.
            EXPECT_NE(document.damage()->find(*expected.damage), std::string::npos)
                << *document.damage();
        } else {
            // The streamed message is built only when the check fails, that is, when a damage text
            // exists to print.
            EXPECT_EQ(document.damage(), std::nullopt) << *document.damage();
        }
        // A row's check runs only with a model, because info() dereferences it.
        if (document.ublInfo()) {
            expected.check(document);
        }
        // Nothing of the local file reaches any value the dump shows.
        if (file.bytes.size() < 1'000'000) {
            // secretMarker is the content of the local file, so finding it in the JSON would mean
            // a reference read that file; files of a million bytes or more skip this check.
            EXPECT_EQ(vellora::cli::documentJson(document).dump().find(secretMarker),
                      std::string::npos);
        }
    }
    // One accept after every file has been read catches a connection made by any of them.
    EXPECT_FALSE(listener.wasContacted());
}

} // namespace
