// SPDX-License-Identifier: MIT
// The sidebar's values: item identities, type labels, byte counts, row texts and the list.
#include "app/content/attachmentrow.h"
#include "app/content/contentstate.h"
#include "app/content/previewstylesidebar.h"
#include "app/content/sidebaritem.h"
#include "support/scopedlocale.h"
#include "ui/localization.h"

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <optional>
#include <unordered_set>

using namespace vellora::app::content;
using namespace vellora::ui;
using vellora::model::UBLAttachment;
using vellora::model::Uuid;

// Registers UBLAttachment with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in sidebarItemEquality and rowTexts.
Q_DECLARE_METATYPE(vellora::model::UBLAttachment)

namespace {

// Only for well-formed literals: the optional from Uuid::fromString is dereferenced without a
// check, so the text must parse.
Uuid uuid(const char *text)
{
    return *Uuid::fromString(text);
}

// Builds an attachment that carries its content inline; documentID is always "DOC" and every field
// not set here keeps its default, so rows that need a description or an external reference set it
// afterwards.
UBLAttachment embedded(const char *id, const char *name, const char *type, const char *data)
{
    UBLAttachment attachment;
    attachment.id = uuid(id);
    attachment.documentID = "DOC";
    attachment.filename = name;
    attachment.mimeType = type;
    attachment.embeddedData = data;
    return attachment;
}

// Test data columns store these as plain ints, and sidebarItemEquality_data writes them as the
// literals 0 to 4, so the enumerators must keep this order.
enum ItemKind
{
    attachmentKind,
    rawXMLKind,
    documentFileKind,
    embeddedFile0Kind, // the PDF's first embedded file
    embeddedFile1Kind,
};

// Maps a kind to the matching SidebarItem factory; the attachment argument is used only by the
// default branch, which attachmentKind and any unlisted value reach.
SidebarItem itemOf(int kind, const UBLAttachment &attachment)
{
    switch (kind) {
    case rawXMLKind:
        return SidebarItem::rawXML();
    case documentFileKind:
        return SidebarItem::documentFile();
    case embeddedFile0Kind:
        return SidebarItem::embeddedFile(0);
    case embeddedFile1Kind:
        return SidebarItem::embeddedFile(1);
    default:
        return SidebarItem::attachment(attachment);
    }
}

} // namespace

class TestSidebar : public QObject
{
    Q_OBJECT

private slots:
    // Translations are removed once for the whole run, so the texts compared below are the
    // untranslated strings, as the key "attachments.no_attachments" in emptySidebarShowsTheNote
    // shows.
    void initTestCase() { removeTranslations(*QCoreApplication::instance()); }

    // The rows pin the rule: the label is the part after the last slash, upper-cased, with "jpg"
    // shown as "JPEG"; without a slash the whole string is used, and a trailing slash gives an
    // empty label.
    void mimeTypeLabels_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("label");
        QTest::newRow("application/pdf") << "application/pdf"
                                         << "PDF";
        QTest::newRow("APPLICATION/PDF in capitals") << "APPLICATION/PDF"
                                                     << "PDF";
        QTest::newRow("image/jpeg") << "image/jpeg"
                                    << "JPEG";
        QTest::newRow("IMAGE/JPG in capitals") << "IMAGE/JPG"
                                               << "JPEG";
        QTest::newRow("image/png") << "image/png"
                                   << "PNG";
        QTest::newRow("image/gif") << "image/gif"
                                   << "GIF";
        QTest::newRow("text/csv") << "text/csv"
                                  << "CSV";
        QTest::newRow("application/vnd.ms-excel") << "application/vnd.ms-excel"
                                                  << "VND.MS-EXCEL";
        QTest::newRow("no slash") << "octets"
                                  << "OCTETS";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("trailing slash") << "image/"
                                        << "";
        QTest::newRow("last slash wins") << "a/b/c"
                                         << "C";
        QTest::newRow("image/webp") << "image/webp"
                                    << "WEBP";
        // Full case mapping can lengthen the text: "ß" becomes "SS", so "straße" turns into the
        // seven-letter "STRASSE".
        QTest::newRow("upper-cased with full case mapping") << "text/straße"
                                                            << "STRASSE";
    }

    void mimeTypeLabels()
    {
        QFETCH(QString, mimeType);
        QFETCH(QString, label);
        // mimeTypeLabel works on std::string, so the QString data is converted both ways around
        // the call.
        QCOMPARE(QString::fromStdString(mimeTypeLabel(mimeType.toStdString())), label);
    }

    // Identities are "attachment-" followed by the id in upper case, fixed names for the XML
    // source and the opened PDF, and "embeddedFile-" followed by the index for files inside the
    // PDF.
    void sidebarItemIdentity_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("all-zero attachment")
            << "00000000-0000-0000-0000-000000000000" << int(attachmentKind)
            << "attachment-00000000-0000-0000-0000-000000000000";
        QTest::newRow("lower-case id shown in upper case")
            << "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d" << int(attachmentKind)
            << "attachment-0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
        QTest::newRow("XML source") << QString() << int(rawXMLKind) << "rawXML";
        QTest::newRow("opened PDF") << QString() << int(documentFileKind) << "documentFile";
        QTest::newRow("file the PDF embeds")
            << QString() << int(embeddedFile1Kind) << "embeddedFile-1";
    }

    void sidebarItemIdentity()
    {
        QFETCH(QString, uuid);
        QFETCH(int, kind);
        QFETCH(QString, id);
        // The uuid column is a null QString for every other kind, so it is parsed only for
        // attachment rows; the rest get a default attachment that itemOf ignores.
        UBLAttachment attachment;
        if (kind == attachmentKind) {
            attachment.id = *Uuid::fromString(uuid.toStdString());
        }
        const SidebarItem item = itemOf(kind, attachment);
        QCOMPARE(QString::fromStdString(item.id()), id);
        // Each kind answers true to exactly one of these four accessors, and false to the other
        // three.
        QCOMPARE(item.isRawXML(), kind == rawXMLKind);
        QCOMPARE(item.isDocumentFile(), kind == documentFileKind);
        QCOMPARE(item.attachmentValue() != nullptr, kind == attachmentKind);
        QCOMPARE(item.embeddedFileIndex(),
                 kind == embeddedFile1Kind ? std::optional<std::size_t>(1) : std::nullopt);
    }

    // Attachment items compare by id and embedded content; documentDescription does not take part,
    // so a copy that differs only there still counts as equal.
    void sidebarItemEquality_data()
    {
        const UBLAttachment a =
            embedded("11111111-1111-4111-8111-111111111111", "a.pdf", "application/pdf", "QUJD");
        UBLAttachment sameId = a;
        sameId.embeddedData = "REVG"; // different content, same id
        UBLAttachment otherId = a;
        otherId.id = uuid("22222222-2222-4222-8222-222222222222");
        UBLAttachment otherDescription = a;
        otherDescription.documentDescription = "not compared";

        // Each kind is an ItemKind value written as a literal: 0 attachment, 1 XML source, 2
        // opened PDF, 3 and 4 the PDF's first and second embedded files.
        QTest::addColumn<int>("leftKind"); // an ItemKind
        QTest::addColumn<int>("rightKind");
        QTest::addColumn<UBLAttachment>("left");
        QTest::addColumn<UBLAttachment>("right");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same attachment") << 0 << 0 << a << a << true;
        QTest::newRow("field outside the comparison differs")
            << 0 << 0 << a << otherDescription << true;
        QTest::newRow("embedded content differs") << 0 << 0 << a << sameId << false;
        QTest::newRow("id differs") << 0 << 0 << a << otherId << false;
        QTest::newRow("two XML source items") << 1 << 1 << a << a << true;
        QTest::newRow("attachment and XML source") << 0 << 1 << a << a << false;
        QTest::newRow("two opened PDF items") << 2 << 2 << a << a << true;
        QTest::newRow("attachment and opened PDF") << 0 << 2 << a << a << false;
        QTest::newRow("XML source and opened PDF") << 1 << 2 << a << a << false;
        QTest::newRow("same embedded file") << 3 << 3 << a << a << true;
        QTest::newRow("two embedded files") << 3 << 4 << a << a << false;
        QTest::newRow("embedded file and opened PDF") << 3 << 2 << a << a << false;
    }

    void sidebarItemEquality()
    {
        QFETCH(int, leftKind);
        QFETCH(int, rightKind);
        QFETCH(UBLAttachment, left);
        QFETCH(UBLAttachment, right);
        QFETCH(bool, equal);
        const SidebarItem l = itemOf(leftKind, left);
        const SidebarItem r = itemOf(rightKind, right);
        // Both directions are checked so the operator is symmetric for every pair of kinds.
        QCOMPARE(l == r, equal);
        QCOMPARE(r == l, equal);
        // Equal items must hash alike, as std::unordered_set and similar containers require;
        // unequal pairs are not checked here because their hashes may collide.
        if (equal) {
            QCOMPARE(std::hash<SidebarItem>{}(l), std::hash<SidebarItem>{}(r));
        }
    }

    void sidebarItemHashSeparatesKinds()
    {
        // The kind goes into the hash first, so a set holds both kinds apart.
        const UBLAttachment a =
            embedded("11111111-1111-4111-8111-111111111111", "a.pdf", "application/pdf", "QUJD");
        const UBLAttachment b =
            embedded("22222222-2222-4222-8222-222222222222", "a.pdf", "application/pdf", "QUJD");
        // Ten insertions collapse to six distinct items: a, b, the XML source, the opened PDF, and
        // embedded files 0 and 1; the repeated a, rawXML, documentFile and embeddedFile(0) are
        // dropped as duplicates.
        std::unordered_set<SidebarItem> items{
            SidebarItem::attachment(a),  SidebarItem::attachment(a),   SidebarItem::attachment(b),
            SidebarItem::rawXML(),       SidebarItem::rawXML(),        SidebarItem::documentFile(),
            SidebarItem::documentFile(), SidebarItem::embeddedFile(0), SidebarItem::embeddedFile(0),
            SidebarItem::embeddedFile(1)};
        QCOMPARE(items.size(), std::size_t(6));
        // These three pairs differ in this hash, so a change to the hash function can make these
        // checks fail even if equality still holds.
        QVERIFY(std::hash<SidebarItem>{}(SidebarItem::attachment(a)) !=
                std::hash<SidebarItem>{}(SidebarItem::rawXML()));
        QVERIFY(std::hash<SidebarItem>{}(SidebarItem::documentFile()) !=
                std::hash<SidebarItem>{}(SidebarItem::rawXML()));
        QVERIFY(std::hash<SidebarItem>{}(SidebarItem::attachment(a)) !=
                std::hash<SidebarItem>{}(SidebarItem::attachment(b)));
    }

    // Up to 999499 bytes the text is whole kilobytes of 1000 bytes, rounded half up with a floor
    // of 1 kB for any positive count; from 999500, which would round to 1000 kB, it switches to
    // megabytes with one decimal and never goes higher. For example, 1250000 is 1.25 MB, shown as
    // 1.3 MB, and 999500 is 0.9995 MB, shown as 1 MB without a trailing ".0".
    void byteCounts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("en 0 bytes") << qint64(0) << en << "0 kB";
        QTest::newRow("en 1 byte is at least 1 kB") << qint64(1) << en << "1 kB";
        QTest::newRow("en 999 bytes") << qint64(999) << en << "1 kB";
        QTest::newRow("en 1000 bytes") << qint64(1000) << en << "1 kB";
        QTest::newRow("en 1499 bytes rounds down") << qint64(1499) << en << "1 kB";
        QTest::newRow("en 1500 bytes rounds up") << qint64(1500) << en << "2 kB";
        QTest::newRow("en 15000 bytes") << qint64(15000) << en << "15 kB";
        QTest::newRow("en 999499 bytes") << qint64(999499) << en << "999 kB";
        QTest::newRow("en 999500 bytes turns to MB") << qint64(999500) << en << "1 MB";
        QTest::newRow("en 1200000 bytes") << qint64(1200000) << en << "1.2 MB";
        QTest::newRow("en 1250000 bytes rounds half up") << qint64(1250000) << en << "1.3 MB";
        QTest::newRow("en 2345678901 bytes stays in MB")
            << qint64(2345678901) << en << "2,345.7 MB";
        // A negative count is treated like zero, so -5 bytes gives the same "0 kB" as no bytes at
        // all.
        QTest::newRow("en negative shown as zero") << qint64(-5) << en << "0 kB";
        // Separators come from the locale passed in: German swaps the decimal point and the
        // grouping mark, so 2345678901 bytes is "2.345,7 MB".
        QTest::newRow("de_DE 1200000 bytes") << qint64(1200000) << de << "1,2 MB";
        QTest::newRow("de_DE 2345678901 bytes") << qint64(2345678901) << de << "2.345,7 MB";
        QTest::newRow("de_DE 15000 bytes") << qint64(15000) << de << "15 kB";
    }

    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // ICU puts a no-break space between number and unit.
        QCOMPARE(byteCountText(bytes, locale).replace(QChar(0x00A0), QLatin1Char(' ')), text);
    }

    // The C locale, LC_ALL and Qt's default locale are all set to German, yet the output must
    // follow the English QLocale passed to byteCountText.
    void byteCountsIgnoreTheProcessLocale()
    {
        QString text;
        {
            const vellora::testing::ScopedLocale german("de_DE.UTF-8");
            VELLORA_QREQUIRE_LOCALE(german, "de_DE.UTF-8");
            qputenv("LC_ALL", "de_DE.UTF-8");
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            text = byteCountText(1200000, QLocale(QLocale::English));
            // Qt's default locale and the environment variable are restored by hand before the
            // block ends; the ScopedLocale destructor restores the C locale as it leaves scope,
            // before the comparison below runs.
            QLocale::setDefault(QLocale::c());
            qunsetenv("LC_ALL");
        }
        QCOMPARE(text.replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("1.2 MB"));
    }

    // A row has a name, a detail list of type label, a bullet and a size, and a description. Parts
    // with no source field are left out of the detail, while fields that are present but empty
    // still produce an entry.
    void rowTexts_data()
    {
        QTest::addColumn<UBLAttachment>("attachment");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QString>("description");

        QTest::newRow("PDF with content")
            << embedded("11111111-1111-4111-8111-111111111111", "invoice.pdf", "application/pdf",
                        std::string(2000, 'A').c_str())
            << "invoice.pdf" << QStringList{"PDF", "•", "2 kB"} << "";

        UBLAttachment described =
            embedded("11111111-1111-4111-8111-111111111111", "dn-7.pdf", "application/pdf", "QUJD");
        // The description's newline and run of spaces collapse to one space in the expected
        // "Delivery note DN-7".
        described.documentDescription = "Delivery note\n   DN-7";
        QTest::newRow("description under the name, white space tidied")
            << described << "dn-7.pdf" << QStringList{"PDF", "•", "1 kB"} << "Delivery note DN-7";

        // A reference to a document held elsewhere is named by its address, or by its
        // description when it has one (which is then not repeated).
        UBLAttachment external;
        // External references get only "Link" as their detail, with no type or size, and never a
        // separate description line.
        external.externalReference = "https://example.com/contract.pdf";
        QTest::newRow("external reference named by its address")
            << external << "https://example.com/contract.pdf" << QStringList{"Link"} << "";
        UBLAttachment describedExternal = external;
        describedExternal.documentDescription = "Framework contract";
        QTest::newRow("external reference named by its description")
            << describedExternal << "Framework contract" << QStringList{"Link"} << "";
        UBLAttachment emptyExternal;
        // An empty address falls back to "Untitled", just as a missing name does.
        emptyExternal.externalReference = "";
        QTest::newRow("external reference without address")
            << emptyExternal << "Untitled" << QStringList{"Link"} << "";

        UBLAttachment typeOnly;
        typeOnly.filename = "scan.png";
        typeOnly.mimeType = "image/png";
        QTest::newRow("type without content") << typeOnly << "scan.png" << QStringList{"PNG"} << "";

        UBLAttachment contentOnly;
        contentOnly.embeddedData = "QUJD";
        // With content but no type, the detail starts with the bullet; no empty label is put in
        // front of it.
        QTest::newRow("content without type or name")
            << contentOnly << "Untitled" << QStringList{"•", "1 kB"} << "";

        UBLAttachment emptyType = typeOnly;
        emptyType.mimeType = "";
        emptyType.embeddedData = "";
        // Here the type and content are present but empty, so the detail keeps an empty label and
        // shows "0 kB".
        QTest::newRow("empty type and empty content")
            << emptyType << "scan.png" << QStringList{"", "•", "0 kB"} << "";

        UBLAttachment emptyName = typeOnly;
        emptyName.filename = "";
        // An empty filename is kept as it is, while a missing one becomes "Untitled", as the
        // content-only row shows.
        QTest::newRow("empty name stays empty") << emptyName << "" << QStringList{"PNG"} << "";
    }

    void rowTexts()
    {
        QFETCH(UBLAttachment, attachment);
        QFETCH(QString, name);
        QFETCH(QStringList, detail);
        QFETCH(QString, description);
        PreviewStyleAttachmentRow row =
            PreviewStyleAttachmentRow::of(attachment, QLocale(QLocale::English));
        // Only the detail strings hold sizes, so only they need the no-break space replaced before
        // comparing.
        row.detail.replaceInStrings(QString(QChar(0x00A0)), QStringLiteral(" "));
        QCOMPARE(row.name, name);
        QCOMPARE(row.detail, detail);
        QCOMPARE(row.description, description);
    }

    // The opened PDF's row always has "PDF" as its type, whatever its extension; 123456 bytes
    // rounds to 123 kB and 4250000 bytes (4.25 MB) rounds half up to 4.3 MB.
    void documentFileRowTexts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("detail");
        QTest::newRow("named file") << "rechnung.pdf" << qint64(123456) << "rechnung.pdf"
                                    << QStringList{"PDF", "•", "123 kB"};
        QTest::newRow("large file in megabytes")
            << "scan.PDF" << qint64(4250000) << "scan.PDF" << QStringList{"PDF", "•", "4.3 MB"};
        QTest::newRow("no name") << QString() << qint64(10) << "Untitled"
                                 << QStringList{"PDF", "•", "1 kB"};
    }

    void documentFileRowTexts()
    {
        QFETCH(QString, fileName);
        QFETCH(qint64, size);
        QFETCH(QString, name);
        QFETCH(QStringList, detail);
        PreviewStyleAttachmentRow row = documentFileRow(fileName, size, QLocale(QLocale::English));
        row.detail.replaceInStrings(QString(QChar(0x00A0)), QStringLiteral(" "));
        QCOMPARE(row.name, name);
        QCOMPARE(row.detail, detail);
    }

    void listModelRowsAndItems()
    {
        const UBLAttachment a =
            embedded("11111111-1111-4111-8111-111111111111", "a.pdf", "application/pdf", "QUJD");
        const UBLAttachment b =
            embedded("22222222-2222-4222-8222-222222222222", "b.png", "image/png", "QUJD");
        // attachmentEntries turns each attachment into an item and its row; the model is a flat
        // list, so a valid parent has no children.
        AttachmentListModel model(attachmentEntries({a, b}));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowCount(model.index(0)), 0);
        // The display role gives the row's name; ItemIdRole and DetailRole give the identity
        // string and the detail list.
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("b.png"));
        QCOMPARE(model.index(0).data(AttachmentListModel::ItemIdRole).toString(),
                 QStringLiteral("attachment-11111111-1111-4111-8111-111111111111"));
        QCOMPARE(model.index(0).data(AttachmentListModel::DetailRole).toStringList().value(0),
                 QStringLiteral("PDF"));
        // item() maps an index back to its SidebarItem and gives nullopt for an invalid index;
        // indexOf gives an invalid index for nullopt and for any item not in the list.
        QCOMPARE(model.item(model.index(1)), std::optional(SidebarItem::attachment(b)));
        QCOMPARE(model.item(QModelIndex()), std::nullopt);
        QCOMPARE(model.indexOf(SidebarItem::attachment(b)).row(), 1);
        QVERIFY(!model.indexOf(SidebarItem::rawXML()).isValid());
        QVERIFY(!model.indexOf(std::nullopt).isValid());
        QVERIFY(!model.indexOf(SidebarItem::documentFile()).isValid());
    }

    void listModelWithTheOpenedPdfFirst()
    {
        const UBLAttachment a =
            embedded("11111111-1111-4111-8111-111111111111", "a.pdf", "application/pdf", "QUJD");
        std::vector<SidebarEntry> entries = attachmentEntries({a});
        // The entry is an item paired with its row, put at the front so the opened PDF is row 0
        // and the attachment moves to row 1; this documentFileRow call leaves out the locale
        // argument.
        entries.insert(entries.begin(),
                       {SidebarItem::documentFile(), documentFileRow(QStringLiteral("in.pdf"), 5)});
        AttachmentListModel model(entries);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("in.pdf"));
        QCOMPARE(model.index(0).data(AttachmentListModel::ItemIdRole).toString(),
                 QStringLiteral("documentFile"));
        QCOMPARE(model.item(model.index(0)), std::optional(SidebarItem::documentFile()));
        QCOMPARE(model.indexOf(SidebarItem::documentFile()).row(), 0);
        QCOMPARE(model.indexOf(SidebarItem::attachment(a)).row(), 1);

        // Saved under another name: the row says so, and only that row changes.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // setRow finds the row by its item and emits dataChanged once, with row 0 as both the
        // first and last index of the change.
        model.setRow(SidebarItem::documentFile(), documentFileRow(QStringLiteral("out.pdf"), 5));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.front().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.front().at(1).toModelIndex().row(), 0);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("out.pdf"));
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("a.pdf"));
        // The XML source has no row here, so setRow changes nothing and emits no signal.
        model.setRow(SidebarItem::rawXML(), documentFileRow(QStringLiteral("x.pdf"), 5));
        QCOMPARE(changed.size(), 1);
    }

    void sidebarReportsTheUsersChoice()
    {
        const UBLAttachment a =
            embedded("11111111-1111-4111-8111-111111111111", "a.pdf", "application/pdf", "QUJD");
        const UBLAttachment b =
            embedded("22222222-2222-4222-8222-222222222222", "b.png", "image/png", "QUJD");
        // With attachments present the sidebar creates a list view; the empty case further down
        // has none.
        PreviewStyleSidebar sidebar({a, b});
        QVERIFY(sidebar.listView());
        std::vector<std::optional<SidebarItem>> chosen;
        // Every emitted selection is recorded in order, including a cleared selection, which
        // arrives as nullopt.
        connect(&sidebar, &PreviewStyleSidebar::selectionChosen, this,
                [&chosen](const std::optional<SidebarItem> &item) { chosen.push_back(item); });

        // Set from outside: shown, not reported back.
        sidebar.setSelection(SidebarItem::attachment(a));
        QVERIFY(chosen.empty());
        // setSelection still selects the matching row in the view; it just does not emit
        // selectionChosen.
        QCOMPARE(sidebar.listView()->selectionModel()->selectedRows().value(0).row(), 0);

        // The user picks the second row, then clears the selection.
        sidebar.listView()->selectionModel()->select(sidebar.listModel()->index(1),
                                                     QItemSelectionModel::ClearAndSelect);
        sidebar.listView()->selectionModel()->clearSelection();
        QCOMPARE(chosen.size(), std::size_t(2));
        QCOMPARE(chosen[0], std::optional(SidebarItem::attachment(b)));
        QCOMPARE(chosen[1], std::nullopt);
    }

    void emptySidebarShowsTheNote()
    {
        // With no entries there is no list view; a label found by its object name takes its place
        // and shows the untranslated key.
        PreviewStyleSidebar sidebar(std::vector<SidebarEntry>{});
        QVERIFY(!sidebar.listView());
        auto *text = sidebar.findChild<QLabel *>(QStringLiteral("noAttachmentsText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("attachments.no_attachments"));
    }
};

// QTEST_MAIN provides main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSidebar)
#include "test_sidebar.moc"
