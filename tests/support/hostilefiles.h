// SPDX-License-Identifier: MIT
// Files built to hurt a reader, each small to write down and generated when a test runs.
// Shared by the core's table test and the window's.
#pragma once

#include <string>
#include <vector>

namespace vellora::testing {

// A text that must never reach a value: the content of the "secret" local file the
// external entity points at.
inline constexpr const char *secretMarker = "SECRET-7f3a9c";

// One case of the hostile set: `name` labels it in test output and `bytes` is the whole file
// content, which may hold NUL bytes and need not be well-formed XML.
struct HostileFile
{
    std::string name;
    std::string bytes;
};

// A plain invoice around `body`, with an optional DOCTYPE before it.
inline std::string hostileInvoice(const std::string &body, const std::string &doctype = {})
{
    // The DOCTYPE goes between the XML declaration and the root so that its entities are declared
    // before `body` uses them; `body` follows the fixed ID and IssueDate, so an empty body still
    // yields a small complete invoice.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
           "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\">"
           "<ID>H-1</ID><IssueDate>2024-05-01</IssueDate>" +
           body + "</Invoice>\n";
}

// The files. `secretPath` is a local file holding secretMarker; `httpAddress` an address
// ("http://127.0.0.1:PORT/x") whose listener must see no connection.
inline std::vector<HostileFile> hostileFiles(const std::string &secretPath,
                                             const std::string &httpAddress)
{
    std::vector<HostileFile> files;
    // The entity `x` names the local secret file and is referenced twice, once directly under the
    // root and once inside PaymentTerms, so the secret would show up in either place if any
    // reference were expanded.
    files.push_back(
        {"external_entity_local_file",
         hostileInvoice("<Note>&x;</Note><PaymentTerms><Note>&x;</Note></PaymentTerms>",
                        "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"file://" + secretPath + "\">]>")});
    // The same entity pattern, but the system identifier is the HTTP address, so any fetch shows
    // up as a connection on the test's listener.
    files.push_back(
        {"external_entity_http",
         hostileInvoice("<PaymentTerms><Note>&x;</Note></PaymentTerms>",
                        "<!DOCTYPE Invoice [<!ENTITY x SYSTEM \"" + httpAddress + "\">]>")});
    // A parameter entity is referenced inside the internal subset itself, so the body stays empty
    // and any loading happens while the DOCTYPE is read.
    files.push_back({"external_parameter_entity",
                     hostileInvoice("", "<!DOCTYPE Invoice [<!ENTITY % p SYSTEM \"file://" +
                                            secretPath + "\"> %p;]>")});

    // Each level l1 to l9 holds ten references to the level below, starting from l0 = "lol", so
    // &l9; would expand to 10^9 copies of "lol", about 3 GB, from a DOCTYPE of well under a
    // kilobyte.
    std::string laughs = "<!DOCTYPE Invoice [<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY l" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            laughs += "&l" + std::to_string(level - 1) + ";";
        }
        laughs += "\">";
    }
    laughs += "]>";
    files.push_back({"billion_laughs",
                     hostileInvoice("<PaymentTerms><Note>&l9;</Note></PaymentTerms>", laughs)});

    // 100000 references to an entity of 100000 characters: roughly 500 KB of input that would
    // expand to 10^10 characters.
    std::string references;
    for (int i = 0; i < 100'000; ++i) {
        references += "&a;";
    }
    files.push_back(
        {"quadratic_blowup",
         hostileInvoice("<PaymentTerms><Note>" + references + "</Note></PaymentTerms>",
                        "<!DOCTYPE Invoice [<!ENTITY a \"" + std::string(100'000, 'a') + "\">]>")});

    // 100000 nested <x> elements, all closed again, so the file is well-formed and only its depth
    // is hostile.
    std::string deep;
    for (int i = 0; i < 100'000; ++i) {
        deep += "<x>";
    }
    for (int i = 0; i < 100'000; ++i) {
        deep += "</x>";
    }
    files.push_back({"nesting_100000_deep", hostileInvoice(deep)});

    files.push_back(
        {"text_node_5_mb", hostileInvoice("<PaymentTerms><Note>" + std::string(5'000'000, 'n') +
                                          "</Note></PaymentTerms>")});

    // 50 MB of Base64: "JVBERi0" opens a PDF's bytes, the rest are zero bytes.
    std::string base64 = "JVBERi0x";
    // Pads with 'A' up to 50000000 characters in all, the 8 leading ones included.
    base64.resize(50'000'000, 'A');
    files.push_back({"base64_attachment_50_mb",
                     hostileInvoice("<AdditionalDocumentReference><ID>A</ID><Attachment>"
                                    "<EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" "
                                    "filename=\"big.pdf\">" +
                                    base64 +
                                    "</EmbeddedDocumentBinaryObject></Attachment>"
                                    "</AdditionalDocumentReference>")});

    // A complete small invoice, used only as the source of the truncated prefixes below.
    const std::string whole = hostileInvoice(
        "<AccountingSupplierParty><Party><PartyName><Name>Seller</Name></PartyName></Party>"
        "</AccountingSupplierParty><LegalMonetaryTotal><PayableAmount currencyID=\"EUR\">"
        "10.00</PayableAmount></LegalMonetaryTotal>");
    // Each share cuts `whole` to a prefix of floor(size * share) bytes; for 0.1 the case is named
    // truncated_at_100_per_mille and keeps the first tenth.
    for (const double share : {0.1, 0.35, 0.6, 0.85}) {
        files.push_back(
            {"truncated_at_" + std::to_string(static_cast<int>(share * 1000)) + "_per_mille",
             whole.substr(0, static_cast<std::size_t>(whole.size() * share))});
    }

    // Within the root's end tag: everything but "e>\n".
    files.push_back({"truncated_in_the_last_end_tag", whole.substr(0, whole.size() - 3)});

    using namespace std::string_literals;
    // The `s` suffix builds std::string from the literal's full length, so the embedded NUL bytes
    // stay in the content instead of ending it at the first one.
    files.push_back(
        {"nul_bytes", "<Invoice><ID>N\0UL</ID>\0<IssueDate>2024-05-01</IssueDate></Invoice>"s});
    // No XML declaration here: these three cases are bare empty Invoice roots whose ASCII
    // characters alternate with NUL bytes, once with each byte order mark and once with none.
    files.push_back({"utf16le_with_bom", "\xff\xfe<\0I\0n\0v\0o\0i\0c\0e\0/\0>\0"s});
    files.push_back({"utf16be_with_bom", "\xfe\xff\0<\0I\0n\0v\0o\0i\0c\0e\0/\0>"s});
    files.push_back({"utf16le_without_bom", "<\0I\0n\0v\0o\0i\0c\0e\0/\0>\0"s});
    files.push_back({"overlong_utf8", hostileInvoice("<Note>\xc0\xbcscript\xc0\xbe</Note>")});
    // The comment sits ahead of the XML declaration that hostileInvoice writes first, so the
    // declaration no longer opens the document.
    files.push_back(
        {"bom_and_comment_before_declaration", "\xef\xbb\xbf<!-- mail -->" + hostileInvoice("")});
    files.push_back({"attribute_of_100000_characters",
                     hostileInvoice("<AdditionalDocumentReference><ID>L</ID><Attachment>"
                                    "<EmbeddedDocumentBinaryObject mimeCode=\"" +
                                    std::string(100'000, 'E') +
                                    "\">JVBERi0=</EmbeddedDocumentBinaryObject></Attachment>"
                                    "</AdditionalDocumentReference>")});
    // Apart from its two amounts this invoice carries currency, supplier and payee account, so a
    // reader gets past those fields and reaches the amounts with extreme exponents.
    files.push_back(
        {"decimal_1e999999999",
         hostileInvoice("<DocumentCurrencyCode>EUR</DocumentCurrencyCode>"
                        "<AccountingSupplierParty><Party><PartyName><Name>S</Name></PartyName>"
                        "</Party></AccountingSupplierParty><PaymentMeans>"
                        "<PayeeFinancialAccount><ID>DE89370400440532013000</ID>"
                        "</PayeeFinancialAccount></PaymentMeans><LegalMonetaryTotal>"
                        "<LineExtensionAmount>-1e-999999999</LineExtensionAmount>"
                        "<PayableAmount currencyID=\"EUR\">1e999999999</PayableAmount>"
                        "</LegalMonetaryTotal>")});

    // Each of the seven names gets its own attachment with the same short content; the character
    // references in one name stand for a line feed and a tab, and the last name is 10004
    // characters long.
    std::string names;
    for (const std::string &name :
         std::vector<std::string>{"../../.bashrc", "/etc/passwd", "C:\\Windows\\evil.exe", "..",
                                  "invoice\xe2\x80\xae"
                                  "fdp.exe",
                                  "a&#10;b&#9;.pdf", std::string(10'000, 'n') + ".pdf"}) {
        names += "<AdditionalDocumentReference><ID>N</ID><Attachment>"
                 "<EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"" +
                 name +
                 "\">JVBERi0=</EmbeddedDocumentBinaryObject></Attachment>"
                 "</AdditionalDocumentReference>";
    }
    files.push_back({"hostile_attachment_names", hostileInvoice(names)});
    return files;
}

} // namespace vellora::testing
