// SPDX-License-Identifier: MIT
// Decoding an attachment's Base64 text, the name proposed for it, and the preview it leads to.
#include "app/preview/attachmentdata.h"
#include "app/preview/previewstate.h"
#include "model/ublattachment.h"

#include <QTest>

#include <optional>
#include <string>

using namespace vellora::app::preview;
using vellora::model::UBLAttachment;

// Registers the optional, enum and state types with Qt's metatype system, so they can be columns
// of the data tables below and be read back by QFETCH.
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(vellora::app::preview::PreviewKind)
Q_DECLARE_METATYPE(std::optional<std::string>)
Q_DECLARE_METATYPE(vellora::app::preview::PreviewState)

namespace {

// Every byte value, so that a decoder that mangles any of them is caught.
QByteArray allBytes()
{
    QByteArray bytes;
    // Goes up to 255; values above 127 wrap to negative chars but keep their bit pattern, so each
    // byte value appears once, in order.
    for (int i = 0; i < 256; ++i) {
        bytes.append(static_cast<char>(i));
    }
    return bytes;
}

// Base64 as mail and XML writers wrap it: lines of 76 characters, each indented and ended
// with `lineEnd`.
QByteArray wrapped(const QByteArray &bytes, const QByteArray &indent, const QByteArray &lineEnd)
{
    // toBase64 with default options gives one unbroken line, which the loop then cuts up.
    const QByteArray base64 = bytes.toBase64();
    QByteArray text;
    // For allBytes the 256 bytes give 86 groups, so 344 characters: four full lines of 76 and a
    // last line of 40. The last line also gets `lineEnd`, so the text always ends with it.
    for (qsizetype i = 0; i < base64.size(); i += 76) {
        text += indent + base64.mid(i, 76) + lineEnd;
    }
    return text;
}

// The decoded pdfData must equal these bytes exactly; the bytes above 127 check that decoding does
// not treat the content as text.
const QByteArray pdfBytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
// Given as hex so the bytes stay exact; loadedState rows encode them to Base64 and expect them
// back unchanged as imageData.
const QByteArray pngBytes = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082");

// The id and file name are fixed; only the type and the Base64 content vary between rows. Both are
// optional, so nullopt stands for an attachment without that element.
UBLAttachment attachmentOf(std::optional<std::string> mimeType,
                           std::optional<std::string> embeddedData)
{
    UBLAttachment attachment;
    attachment.documentID = "A1";
    attachment.filename = "file";
    attachment.mimeType = std::move(mimeType);
    attachment.embeddedData = std::move(embeddedData);
    return attachment;
}

} // namespace

class TestAttachmentData : public QObject
{
    Q_OBJECT

private slots:
    // Rows without padding, or with the accepted white space, must decode; a row expecting nullopt
    // means the whole text is refused, never partly decoded. "SGVs" and "bG8=" decode to "Hel" and
    // "lo", which is why the split rows expect "Hello".
    void decodeEmbeddedData_data()
    {
        QTest::addColumn<QByteArray>("text"); // UTF-8
        QTest::addColumn<std::optional<QByteArray>>("expected");

        const QByteArray all = allBytes();
        const QByteArray hello = "Hello, invoice!";
        // Unwrapped text with padding, the simplest case the decoder must take.
        QTest::newRow("plain") << hello.toBase64() << std::optional(hello);
        // allBytes wrapped at 76 columns with an eight-space indent: the decoder must skip the
        // indent and line ends and return all 256 bytes.
        QTest::newRow("76-column lines, indented, LF")
            << wrapped(all, "        ", "\n") << std::optional(all);
        QTest::newRow("76-column lines, CR LF") << wrapped(all, "", "\r\n") << std::optional(all);
        // Tab and form feed must be skipped like spaces.
        QTest::newRow("tabs and form feeds") << wrapped(all, "\t", "\f") << std::optional(all);
        // The literal is split so that "b" is not read as one more hex digit of the escape before
        // it; the same holds for the split literals below. Both Unicode white space characters
        // must be skipped.
        QTest::newRow("no-break space and line separator") << QByteArray("SGVs\xC2\xA0"
                                                                         "bG8=\xE2\x80\xA8")
                                                           << std::optional(QByteArray("Hello"));
        QTest::newRow("paragraph separator and ideographic space")
            << QByteArray("SGVs\xE2\x80\xA9\xE3\x80\x80"
                          "bG8=")
            << std::optional(QByteArray("Hello"));
        // Empty text is a successful decode to zero bytes, not a failure; white space alone gives
        // the same.
        QTest::newRow("empty") << QByteArray() << std::optional(QByteArray());
        QTest::newRow("white space only") << QByteArray(" \r\n\t") << std::optional(QByteArray());

        const std::optional<QByteArray> none;
        QTest::newRow("invalid character !") << QByteArray("SGVs!bG8=") << none;
        // Only the standard alphabet with + and / is taken, so the URL-safe characters fail.
        QTest::newRow("URL-safe alphabet") << QByteArray("-_-_") << none;
        // A padding character may only end the text: in the middle, or with groups after it, the
        // text fails.
        QTest::newRow("padding inside") << QByteArray("SGVs=bG8=") << none;
        QTest::newRow("data after padding") << QByteArray("SGVsbG8=SGVs") << none;
        // Vertical tab and next line are refused, although other white space is skipped.
        QTest::newRow("vertical tab is not white space here") << QByteArray("SGVs\vbG8=") << none;
        QTest::newRow("next line is not white space here") << QByteArray("SGVs\xC2\x85"
                                                                         "bG8=")
                                                           << none;
        QTest::newRow("letter outside the alphabet") << QByteArray("SGVs\xC3\xA9"
                                                                   "bG8=")
                                                     << none;
        // A single bad character after 344 valid ones still fails the whole text.
        QTest::newRow("one bad character at the end of long text")
            << wrapped(all, "  ", "\n") + "*" << none;
        // One character carries only six bits, less than a byte, so it cannot stand as a final
        // group.
        QTest::newRow("a lone character") << QByteArray("Q") << none;
        // "SGVsbG8g" gives six bytes; the "Q" after the line break is a lone character again, so
        // the text fails instead of dropping it.
        QTest::newRow("one character after the last group, so a byte is lost")
            << QByteArray("SGVsbG8g\nQ") << none;
        // Seven characters: "SGVs" gives three bytes and the unpadded "bG8" the last two.
        QTest::newRow("missing padding is accepted")
            << QByteArray("SGVsbG8") << std::optional(QByteArray("Hello"));
    }

    void decodeEmbeddedData()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QByteArray>, expected);
        // QCOMPARE on the optionals checks presence and content at once.
        QCOMPARE(vellora::app::preview::decodeEmbeddedData(text.toStdString()), expected);
    }

    void cleanedFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "invoice.pdf"
                               << "invoice.pdf";
        QTest::newRow("spaces and umlauts kept") << "Rechnung März 2024.pdf"
                                                 << "Rechnung März 2024.pdf";
        // The leading dot is kept: ".bashrc" is a plain name once the folders are gone.
        QTest::newRow("relative climb") << "../../.bashrc"
                                        << ".bashrc";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "passwd";
        QTest::newRow("windows path") << "C:\\x\\y.pdf"
                                      << "y.pdf";
        QTest::newRow("mixed separators") << "a/b\\c/d.png"
                                          << "d.png";
        // Nothing follows the last separator, so the fallback name is used.
        QTest::newRow("ends in a separator") << "folder/"
                                             << "attachment";
        QTest::newRow("empty") << ""
                               << "attachment";
        QTest::newRow("dot") << "."
                             << "attachment";
        QTest::newRow("dot dot") << ".."
                                 << "attachment";
        QTest::newRow("dot dot after a folder") << "x/.."
                                                << "attachment";
        // Only exactly one or two dots count as a climb.
        QTest::newRow("three dots are a name") << "..."
                                               << "...";
        // Tab, line feed and DEL are all removed.
        QTest::newRow("control characters removed")
            << QStringLiteral("in\nvo\tice\x7f.pdf") << "invoice.pdf";
        // The length 7 is given because the embedded NUL would end a C-style string early.
        QTest::newRow("NUL removed") << QString::fromUtf16(u"a\0b.pdf", 7) << "ab.pdf";
        QTest::newRow("C1 control removed") << QStringLiteral("a\u0085b.pdf") << "ab.pdf";
        // Removing the override leaves the real order of the letters, so the name no longer seems
        // to end in ".pdf".
        QTest::newRow("right-to-left override removed")
            << QStringLiteral("invoice\u202Efdp.exe") << "invoicefdp.exe";
        QTest::newRow("isolates removed") << QStringLiteral("a\u2066b\u2069.pdf") << "ab.pdf";
        QTest::newRow("only controls") << QStringLiteral("\u0001\u0002") << "attachment";
        // After the control is removed the name is "..", so it falls back like a climb.
        QTest::newRow("controls hiding a climb") << QStringLiteral(".\u0001.") << "attachment";
    }

    void cleanedFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(vellora::app::preview::cleanedFileName(name), expected);
    }

    // Matching ignores case and must be exact; "jpeg" and "jpg" both give "jpg". The extension is
    // returned without its dot, and an unknown or empty type gives nullopt.
    void fileExtension_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<std::optional<QString>>("expected");
        const auto ext = [](const char *e) { return std::optional(QString::fromLatin1(e)); };
        QTest::newRow("application/pdf") << "application/pdf" << ext("pdf");
        QTest::newRow("image/jpeg") << "image/jpeg" << ext("jpg");
        QTest::newRow("image/jpg") << "image/jpg" << ext("jpg");
        QTest::newRow("image/png") << "image/png" << ext("png");
        QTest::newRow("image/gif") << "image/gif" << ext("gif");
        QTest::newRow("text/xml") << "text/xml" << ext("xml");
        QTest::newRow("application/xml") << "application/xml" << ext("xml");
        QTest::newRow("text/plain") << "text/plain" << ext("txt");
        QTest::newRow("text/csv") << "text/csv" << ext("csv");
        QTest::newRow("application/json") << "application/json" << ext("json");
        QTest::newRow("text/html") << "text/html" << ext("html");
        QTest::newRow("application/zip") << "application/zip" << ext("zip");
        QTest::newRow("application/octet-stream") << "application/octet-stream" << ext("bin");
        QTest::newRow("capitals") << "APPLICATION/PDF" << ext("pdf");
        QTest::newRow("mixed case") << "Image/PNG" << ext("png");
        QTest::newRow("unknown") << "image/webp" << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
        // A type that only begins like a known one must not match.
        QTest::newRow("prefix only") << "application/pd" << std::optional<QString>();
    }

    void fileExtension()
    {
        QFETCH(QString, mimeType);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(vellora::app::preview::fileExtension(mimeType), expected);
    }

    // The name is cleaned first, and then the type's extension is added only when the name has
    // none of its own. The result is kept to at most 255 bytes of UTF-8.
    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("mimeType");
        QTest::addColumn<QString>("expected");
        const auto type = [](const char *t) { return std::optional(QString::fromLatin1(t)); };
        const std::optional<QString> noType;
        QTest::newRow("pdf added") << "invoice" << type("application/pdf") << "invoice.pdf";
        QTest::newRow("own extension kept, any case")
            << "scan.PDF" << type("application/pdf") << "scan.PDF";
        // Any extension the name has wins, even when it differs from the type's.
        QTest::newRow("own extension wins over the type")
            << "notes.txt" << type("application/pdf") << "notes.txt";
        QTest::newRow("nameless html") << "attachment" << type("text/html") << "attachment.html";
        QTest::newRow("nameless, no type") << "attachment" << noType << "attachment";
        QTest::newRow("xml added") << "order" << type("text/xml") << "order.xml";
        QTest::newRow("type outside the table") << "photo" << type("image/webp") << "photo";
        QTest::newRow("type in capitals") << "photo" << type("IMAGE/PNG") << "photo.png";
        // An empty extension counts as none, so ".pdf" is added after the dot.
        QTest::newRow("trailing dot has an empty extension")
            << "invoice." << type("application/pdf") << "invoice..pdf";
        // The folder is dropped before the extension is checked, so the dot in "v1.2" does not
        // count.
        QTest::newRow("dot in a folder name is no extension")
            << "v1.2/invoice" << type("application/pdf") << "invoice.pdf";
        // A name starting with a dot gets no type extension added.
        QTest::newRow("climb keeps only the name")
            << "../../.bashrc" << type("text/plain") << ".bashrc";
        QTest::newRow("windows path") << "C:\\x\\y.pdf" << type("application/pdf") << "y.pdf";
        QTest::newRow("empty name") << "" << type("application/pdf") << "attachment.pdf";
        QTest::newRow("dot dot") << ".." << type("image/gif") << "attachment.gif";
        // Because the override is removed first, the name has no extension and ".pdf" is added.
        QTest::newRow("override cannot fake the extension")
            << QStringLiteral("invoice\u202Efdp") << type("application/pdf") << "invoicefdp.pdf";
        // No usual file system takes a name of more than 255 bytes.
        QTest::newRow("255 bytes kept") << QString(251, u'a') + ".pdf" << type("application/pdf")
                                        << QString(251, u'a') + ".pdf";
        // The stem is shortened so that the stem and ".pdf" together come to 255 bytes.
        QTest::newRow("long name cut, extension kept")
            << QString(10000, u'a') + ".pdf" << type("application/pdf")
            << QString(251, u'a') + ".pdf";
        // A name with no extension is shortened first, and then the type's extension is added.
        QTest::newRow("long name cut, type's extension added")
            << QString(10000, u'a') << type("application/pdf") << QString(251, u'a') + ".pdf";
        // Each "ä" is two bytes: 125 of them plus ".pdf" is 254 bytes, and 126 would be 256, so
        // the cut falls after 125 whole characters.
        QTest::newRow("long name cut between characters, not inside one")
            << QString(200, u'ä') + ".pdf" << type("application/pdf")
            << QString(125, u'ä') + ".pdf";
        // The extension here is longer than the limit, so it is not kept: the text is cut at 255
        // bytes like a plain name, "a." plus 253 letters.
        QTest::newRow("long extension is part of the name")
            << "a." + QString(300, u'x') << noType << "a." + QString(253, u'x');
    }

    void suggestedFileName()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, mimeType);
        QFETCH(QString, expected);
        QCOMPARE(vellora::app::preview::suggestedFileName(name, mimeType), expected);
    }

    // The type selects the kind, ignoring case. Missing content gives unsupported; content that is
    // empty, only white space or not Base64 gives error.
    void loadedState_data()
    {
        QTest::addColumn<std::optional<std::string>>("mimeType");
        QTest::addColumn<std::optional<std::string>>("embeddedData");
        QTest::addColumn<PreviewKind>("kind");
        QTest::addColumn<QByteArray>("bytes"); // of the PDF or image shown

        // The PDF content is wrapped and indented, so loadedState must decode wrapped text too.
        const std::string pdf = wrapped(pdfBytes, "    ", "\n").toStdString();
        const std::string png = pngBytes.toBase64().toStdString();
        const auto type = [](const char *t) { return std::optional<std::string>(t); };
        const std::optional<std::string> none;

        QTest::newRow("pdf") << type("application/pdf") << std::optional(pdf) << PreviewKind::pdf
                             << pdfBytes;
        QTest::newRow("PDF in capitals")
            << type("APPLICATION/PDF") << std::optional(pdf) << PreviewKind::pdf << pdfBytes;
        QTest::newRow("png") << type("image/png") << std::optional(png) << PreviewKind::image
                             << pngBytes;
        QTest::newRow("image/PNG")
            << type("image/PNG") << std::optional(png) << PreviewKind::image << pngBytes;
        QTest::newRow("IMAGE/PNG")
            << type("IMAGE/PNG") << std::optional(png) << PreviewKind::image << pngBytes;
        // The "image/jpg" spelling must be taken like "image/jpeg".
        QTest::newRow("image/jpg spelling")
            << type("image/jpg") << std::optional(png) << PreviewKind::image << pngBytes;
        // The decoder decides later whether the bytes are a picture: the type only selects.
        QTest::newRow("gif type, other bytes")
            << type("image/gif") << std::optional(png) << PreviewKind::image << pngBytes;

        // An empty string is content of zero bytes, which counts as a failure, unlike missing
        // content.
        QTest::newRow("pdf, empty content")
            << type("application/pdf") << type("") << PreviewKind::error << QByteArray();
        QTest::newRow("pdf, not base64")
            << type("application/pdf") << type("JVBE%%") << PreviewKind::error << QByteArray();
        QTest::newRow("png, not base64")
            << type("image/png") << type("iVBOR*") << PreviewKind::error << QByteArray();
        QTest::newRow("png, empty content")
            << type("image/png") << type("") << PreviewKind::error << QByteArray();
        // Image types that are not shown give an error even with valid content, not unsupported.
        QTest::newRow("webp, valid content")
            << type("image/webp") << std::optional(png) << PreviewKind::error << QByteArray();
        QTest::newRow("svg, valid content")
            << type("image/svg+xml") << std::optional(png) << PreviewKind::error << QByteArray();
        // Only white space, so it decodes to zero bytes and fails like empty content.
        QTest::newRow("pdf, content of no bytes")
            << type("application/pdf") << std::optional<std::string>("\xC2\xA0")
            << PreviewKind::error << QByteArray();

        // Without a type there is nothing to choose a preview from, even though the content is
        // there.
        QTest::newRow("no type") << none << std::optional(pdf) << PreviewKind::unsupported
                                 << QByteArray();
        // Text-like types show their text (checked in textAttachments); a type that is
        // neither shown nor text says so.
        QTest::newRow("text/xml") << type("text/xml") << std::optional(pdf) << PreviewKind::text
                                  << QByteArray();
        // A type that is neither shown nor text gives unsupported.
        QTest::newRow("spreadsheet") << type("application/vnd.ms-excel") << std::optional(pdf)
                                     << PreviewKind::unsupported << QByteArray();
        QTest::newRow("text, empty content")
            << type("text/plain") << type("") << PreviewKind::error << QByteArray();
        QTest::newRow("text, not base64")
            << type("text/csv") << type("YSxi*") << PreviewKind::error << QByteArray();
        // Without content the PDF and image types give unsupported, not error.
        QTest::newRow("pdf without content")
            << type("application/pdf") << none << PreviewKind::unsupported << QByteArray();
        QTest::newRow("png without content")
            << type("image/png") << none << PreviewKind::unsupported << QByteArray();
        QTest::newRow("type that only starts like pdf")
            << type("application/pdfx") << std::optional(pdf) << PreviewKind::unsupported
            << QByteArray();
        QTest::newRow("empty type")
            << type("") << std::optional(pdf) << PreviewKind::unsupported << QByteArray();
    }

    // Every state built here is finished, never loading. The error message is set only for error,
    // and pdfData or imageData only for their own kind.
    void loadedState()
    {
        QFETCH(std::optional<std::string>, mimeType);
        QFETCH(std::optional<std::string>, embeddedData);
        QFETCH(PreviewKind, kind);
        QFETCH(QByteArray, bytes);

        // On error, the state must carry exactly the message passed in.
        const QString failed = QStringLiteral("cannot decode");
        const PreviewState state =
            vellora::app::preview::loadedState(attachmentOf(mimeType, embeddedData), failed);
        QVERIFY(!state.isLoading);
        QCOMPARE(previewKind(state), kind);
        QCOMPARE(state.errorMessage,
                 kind == PreviewKind::error ? std::optional(failed) : std::optional<QString>());
        QCOMPARE(state.pdfData,
                 kind == PreviewKind::pdf ? std::optional(bytes) : std::optional<QByteArray>());
        QCOMPARE(state.imageData,
                 kind == PreviewKind::image ? std::optional(bytes) : std::optional<QByteArray>());
    }

    // Checks the order previewKind tries: loading, error, pdf, image, text, external, and
    // unsupported last. The states are built from their fields in order: pdfData, imageData,
    // isLoading, errorMessage, textData, externalUri.
    void previewKindTakesTheFirstThatApplies_data()
    {
        QTest::addColumn<PreviewState>("state");
        QTest::addColumn<PreviewKind>("kind");
        const QByteArray data("x");
        // Given the "nothing" row, a state built with no arguments must have isLoading set.
        QTest::newRow("initial state is loading") << PreviewState{} << PreviewKind::loading;
        QTest::newRow("loading over everything")
            << PreviewState{data, data, true, QStringLiteral("e")} << PreviewKind::loading;
        QTest::newRow("error over data")
            << PreviewState{data, data, false, QStringLiteral("e")} << PreviewKind::error;
        QTest::newRow("pdf over image")
            << PreviewState{data, data, false, std::nullopt} << PreviewKind::pdf;
        QTest::newRow("image") << PreviewState{std::nullopt, data, false, std::nullopt}
                               << PreviewKind::image;
        QTest::newRow("nothing") << PreviewState{std::nullopt, std::nullopt, false, std::nullopt}
                                 << PreviewKind::unsupported;
        QTest::newRow("image over text")
            << PreviewState{std::nullopt, data, false, std::nullopt, QStringLiteral("t")}
            << PreviewKind::image;
        QTest::newRow("text over external")
            << PreviewState{std::nullopt, std::nullopt,        false,
                            std::nullopt, QStringLiteral("t"), QStringLiteral("https://x")}
            << PreviewKind::text;
        QTest::newRow("external") << PreviewState{std::nullopt, std::nullopt,
                                                  false,        std::nullopt,
                                                  std::nullopt, QStringLiteral("https://x")}
                                  << PreviewKind::external;
    }

    // Text types include a charset parameter, capitals and +xml subtypes. A byte-order mark picks
    // the encoding and is dropped. Bytes that are not valid UTF-8 are read as windows-1252, and
    // bytes that look binary fail.
    void textAttachments_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("text"); // nullopt: the decode error
        QTest::newRow("csv") << "text/csv" << QByteArray("a;b\n1;2\n")
                             << std::optional(QStringLiteral("a;b\n1;2\n"));
        QTest::newRow("xml in capitals with charset")
            << "APPLICATION/XML; charset=UTF-8" << QByteArray("<a>\xc3\xa4</a>")
            << std::optional(QStringLiteral("<a>\u00e4</a>"));
        QTest::newRow("json") << "application/json" << QByteArray("{}")
                              << std::optional(QStringLiteral("{}"));
        QTest::newRow("xml subtype") << "application/vnd.example+xml" << QByteArray("<x/>")
                                     << std::optional(QStringLiteral("<x/>"));
        QTest::newRow("utf-8 byte-order mark dropped")
            << "text/plain" << QByteArray("\xef\xbb\xbfhello")
            << std::optional(QStringLiteral("hello"));
        // The explicit length keeps the NUL bytes the UTF-16 text needs.
        QTest::newRow("utf-16 with its byte-order mark")
            << "text/plain" << QByteArray("\xff\xfeh\0i\0", 6)
            << std::optional(QStringLiteral("hi"));
        QTest::newRow("legacy csv in windows-1252")
            << "text/csv" << QByteArray("M\xfcller;\x80 5")
            << std::optional(QStringLiteral("M\u00fcller;\u20ac 5"));
        QTest::newRow("binary bytes claimed as text")
            << "text/plain" << QByteArray("PK\x03\x04\0\0", 6) << std::optional<QString>();
    }

    // The same raw bytes go in once as Base64 in an invoice attachment and once as a file a PDF
    // embeds. Both must give equal states, so PreviewState needs an equality operator.
    void textAttachments()
    {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, text);
        const QString failed = QStringLiteral("cannot decode");
        UBLAttachment attachment;
        attachment.mimeType = mimeType.toStdString();
        attachment.embeddedData = bytes.toBase64().toStdString();
        const PreviewState fromInvoice = vellora::app::preview::loadedState(attachment, failed);
        QCOMPARE(fromInvoice.textData, text);
        QCOMPARE(previewKind(fromInvoice), text ? PreviewKind::text : PreviewKind::error);
        // A file the PDF embeds reads the same.
        const PreviewState fromPdf = vellora::app::preview::loadedState(
            ContainedFile{QStringLiteral("f"), mimeType, QString(), bytes}, failed);
        QCOMPARE(fromPdf, fromInvoice);
    }

    void longTextShowsItsStart()
    {
        // Exactly previewTextLimit one-byte characters must be shown whole and not marked as cut.
        const QByteArray atLimit(previewTextLimit, 'x');
        const PreviewState whole = vellora::app::preview::loadedState(
            ContainedFile{QStringLiteral("f"), QStringLiteral("text/plain"), QString(), atLimit},
            QStringLiteral("x"));
        QCOMPARE(whole.textData->size(), previewTextLimit);
        QVERIFY(!whole.textCut);

        // One more character: the start is shown, and never half a character.
        QByteArray longer = QByteArray(previewTextLimit - 1, 'x') + "\xf0\x9f\x98\x80";
        // The four-byte sequence becomes a surrogate pair, so the text is one unit over the limit.
        // Keeping only the high surrogate would split the character, so the pair is dropped and
        // limit minus one units remain.
        const PreviewState cut = vellora::app::preview::loadedState(
            ContainedFile{QStringLiteral("f"), QStringLiteral("text/plain"), QString(), longer},
            QStringLiteral("x"));
        QVERIFY(cut.textCut);
        QCOMPARE(cut.textData->size(), previewTextLimit - 1);
        QVERIFY(!cut.textData->back().isHighSurrogate());
    }

    void externalReferenceShowsItsAddress()
    {
        // Only an address is set, with no type or content, so the state is external and carries
        // the address unchanged.
        UBLAttachment external;
        external.externalReference = "https://example.com/contract.pdf";
        const PreviewState state =
            vellora::app::preview::loadedState(external, QStringLiteral("x"));
        QCOMPARE(previewKind(state), PreviewKind::external);
        QCOMPARE(state.externalUri,
                 std::optional(QStringLiteral("https://example.com/contract.pdf")));
        // Content wins over an address: the invoice carries the file itself.
        UBLAttachment both = external;
        both.mimeType = "text/plain";
        // Valid Base64 content with a text type: the text preview wins over the address.
        both.embeddedData = "aGk=";
        QCOMPARE(previewKind(vellora::app::preview::loadedState(both, QStringLiteral("x"))),
                 PreviewKind::text);
    }

    // Files a PDF embeds already hold raw bytes. Here nullopt means a stream that could not be
    // read, which gives error, while for invoice attachments missing content gives unsupported.
    void containedFiles_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::addColumn<PreviewKind>("kind");
        const QByteArray pdf("%PDF-1.7 ...");
        QTest::newRow("pdf") << "application/pdf" << std::optional(pdf) << PreviewKind::pdf;
        // PDF bytes under an image type are still image: the type alone selects.
        QTest::newRow("png") << "image/png" << std::optional(pdf) << PreviewKind::image;
        QTest::newRow("webp") << "image/webp" << std::optional(pdf) << PreviewKind::error;
        QTest::newRow("unreadable pdf stream")
            << "application/pdf" << std::optional<QByteArray>() << PreviewKind::error;
        // Zero bytes of text fail, as with empty Base64 content.
        QTest::newRow("empty text")
            << "text/plain" << std::optional(QByteArray()) << PreviewKind::error;
        QTest::newRow("spreadsheet")
            << "application/vnd.ms-excel" << std::optional(pdf) << PreviewKind::unsupported;
        QTest::newRow("unknown type") << "" << std::optional(pdf) << PreviewKind::unsupported;
    }

    void containedFiles()
    {
        QFETCH(QString, mimeType);
        QFETCH(std::optional<QByteArray>, bytes);
        QFETCH(PreviewKind, kind);
        const PreviewState state = vellora::app::preview::loadedState(
            ContainedFile{QStringLiteral("f"), mimeType, QString(), bytes}, QStringLiteral("x"));
        QVERIFY(!state.isLoading);
        QCOMPARE(previewKind(state), kind);
        // pdfData must hold the very bytes given, since these are not decoded from Base64.
        if (kind == PreviewKind::pdf) {
            QCOMPARE(state.pdfData, bytes);
        }
    }

    // QTest pairs this slot with its _data function by name, so it can come after the others in
    // the class.
    void previewKindTakesTheFirstThatApplies()
    {
        QFETCH(PreviewState, state);
        QFETCH(PreviewKind, kind);
        QCOMPARE(previewKind(state), kind);
    }
};

// Builds main with a QCoreApplication and no GUI application; the test runs with that alone.
QTEST_GUILESS_MAIN(TestAttachmentData)
#include "test_attachmentdata.moc"
