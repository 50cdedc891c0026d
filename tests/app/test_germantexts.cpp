// SPDX-License-Identifier: MIT
// The German interface speaks German: every window state is built with the German table
// installed, and every text a person can read there (labels, buttons, actions, menus, tool
// tips, window titles, list rows) must be a German text of the table, the inspector's fixed
// wording that reads the same in every language, or words of the document itself.
#include "app/content/contentview.h"
#include "app/preview/attachmentpreviewview.h"
#include "app/shell/documentcontroller.h"
#include "app/shell/documentwindow.h"
#include "inspector/views/inspectorpanel.h"
#include "parser/velloradocument.h"
#include "support/pdffixtures.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "xmlview/views/asynchighlightedxmlview.h"
#include "xmlview/views/xmltreeview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

using namespace vellora::app::content;
using vellora::app::shell::DocumentController;
using vellora::app::shell::DocumentWindow;
using vellora::inspector::allInspectorTabs;
using vellora::inspector::views::InspectorPanel;
using vellora::parser::VelloraDocument;

namespace {

// Reverses the XML escaping of a .ts file so that table texts compare with what widgets show.
// "&amp;" is replaced last, so an escaped entity survives as written: "&amp;lt;" turns into
// "&lt;", not "<".
QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// A menu text without its mnemonic marks: "&Datei" reads "Datei", "&&" reads "&".
QString withoutMnemonic(QString text)
{
    // The doubled mark is parked on a control character first, so removing single '&' marks cannot
    // eat it. Then it is put back as one ampersand. "Speichern && Schließen" keeps its "&", while
    // "&Speichern" loses its mark.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

// The texts of a table, by source, in file order; a plural's forms joined by a line feed.
QList<std::pair<QString, QString>> tableTexts(const QString &name)
{
    // The table folder comes from the VELLORA_SOURCE_DIR definition. A table that cannot be opened
    // gives an empty list, which initTestCase catches through its check that more than 100
    // patterns were built.
    QFile file(QStringLiteral(VELLORA_SOURCE_DIR "/i18n/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString ts = QString::fromUtf8(file.readAll());
    QList<std::pair<QString, QString>> texts;
    // The lazy groups pair each source with the translation that follows it, across line breaks
    // and the whitespace between the two tags.
    const QRegularExpression message(
        QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Each plural form is taken in file order. The forms are joined by '\n' so a plural fits one
    // string, and germanTexts splits them apart again.
    const QRegularExpression form(QStringLiteral("<numerusform>(.*?)</numerusform>"));
    for (auto it = message.globalMatch(ts); it.hasNext();) {
        const auto match = it.next();
        QString translation = match.captured(2);
        if (translation.contains(QLatin1String("<numerusform>"))) {
            QStringList forms;
            for (auto f = form.globalMatch(translation); f.hasNext();) {
                forms << f.next().captured(1);
            }
            translation = forms.join(QLatin1Char('\n'));
        }
        // Both sides are unescaped here, so the English lookup and the German patterns work on
        // readable text.
        texts.append({unescaped(match.captured(1)), unescaped(translation)});
    }
    return texts;
}

// Each German text of the table as a pattern: an argument (%1, %n) is a group that stands for
// any text, which must then be German in its turn. A German text that is the English one is
// left out (an entry nobody translated), unless it reads the same in both languages.
QList<QRegularExpression> germanTexts()
{
    // Texts kept even when the German table holds the English wording. Without this set, "Name" or
    // "Version %1" would be dropped as untranslated and fail wherever they appear.
    const QSet<QString> sameInBoth{QStringLiteral("Vellora"), QStringLiteral("Name"),
                                   QStringLiteral("IBAN"),    QStringLiteral("BIC"),
                                   QStringLiteral("•"),       QStringLiteral("Version %1"),
                                   QStringLiteral("%1, %2")};
    // English translation by source. A source listed twice keeps the later text, since insert
    // replaces.
    QHash<QString, QString> english;
    for (const auto &[source, text] : tableTexts(QStringLiteral("vellora_en.ts"))) {
        english.insert(source, text);
    }
    QList<QRegularExpression> patterns;
    for (const auto &[source, translation] : tableTexts(QStringLiteral("vellora_de.ts"))) {
        // Example: if both tables translate a source as "Download", no pattern is made, so the
        // shown text "Download" fails, as the "English key text" row expects.
        if (translation == english.value(source) && !sameInBoth.contains(translation)) {
            continue;
        }
        // One form for a plain text, one per plural form otherwise.
        QStringList forms = translation.split(QLatin1Char('\n'));
        // A leading cross mark is drawn as a symbol, and the text after it shown alone.
        if (const auto [cross, rest] = vellora::xmlview::views::splitLeadingCross(translation);
            cross) {
            forms << rest;
        }
        for (const QString &form : std::as_const(forms)) {
            // Mnemonic marks and outer whitespace are removed in the same way addText treats
            // widget texts, so both sides compare like with like.
            const QString text = withoutMnemonic(form).trimmed();
            if (text.isEmpty()) {
                continue;
            }
            QStringList pieces;
            // Each argument marker splits the text, each literal piece is escaped, and the pieces
            // are rejoined with capture groups. Example: "%1 von %2" gives the pieces "", " von "
            // and "", which form "^(?:(.*) von (.*))$". That pattern matches "3 von 17" with
            // captures "3" and "17".
            for (const QString &piece :
                 text.split(QRegularExpression(QStringLiteral("%(?:\\d|n)")))) {
                pieces << QRegularExpression::escape(piece);
            }
            // Anchored to the whole text. Matching ignores case, so an upper-cased label such as
            // "RECHNUNGSDATUM" still matches its table text. Dots also match line breaks, so an
            // argument may span lines.
            patterns << QRegularExpression(
                QStringLiteral("^(?:") + pieces.join(QStringLiteral("(.*)")) + QStringLiteral(")$"),
                QRegularExpression::CaseInsensitiveOption |
                    QRegularExpression::DotMatchesEverythingOption);
        }
    }
    return patterns;
}

// The inspector's and the detail area's fixed wording, the same in every language.
const QStringList fixedWording = {
    QStringLiteral("Totals"),
    QStringLiteral("Lines"),
    QStringLiteral("SEPA"),
    QStringLiteral("Tax Amount"),
    QStringLiteral("Invoice Lines"),
    QStringLiteral("Credit Note Lines"),
    QStringLiteral("No supplier information"),
    QStringLiteral("No customer information"),
    QStringLiteral("No totals information"),
    QStringLiteral("No SEPA Payment Info"),
    QStringLiteral("This UBL document does not contain the required payment information (IBAN, "
                   "amount, beneficiary) to generate a SEPA QR code."),
    QStringLiteral("No line items"),
    QStringLiteral("Select an Item"),
    QStringLiteral("Choose an attachment or view from the sidebar"),
    QStringLiteral("Untitled"), // an attachment without a file name
    // The document type as the file names it, upper-cased, and the model's fill-in for a
    // value the file lacks.
    QStringLiteral("INVOICE"),
    QStringLiteral("CREDITNOTE"),
    QStringLiteral("Unknown"),
};

// The words of a document: its element names and texts, its attribute values, its file name.
QSet<QString> documentWords(const QString &text, const QString &fileName)
{
    QSet<QString> words;
    // The three alternatives catch element text between '>' and '<', a quoted attribute value, and
    // a tag name after '<' or '</', prefix included. Only one group captures per match, so
    // concatenating all three gives that one value.
    const QRegularExpression value(QStringLiteral(">([^<]+)(?=<)|=\"([^\"]*)\"|</?([^\\s/>]+)"));
    const QRegularExpression word(QStringLiteral("\\p{L}+"));
    // The file name is a source of words too. Callers add the recent paths to it, separated by
    // spaces.
    QStringList values{fileName};
    for (auto it = value.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        values << match.captured(1) + match.captured(2) + match.captured(3);
    }
    for (const QString &piece : std::as_const(values)) {
        for (auto it = word.globalMatch(piece); it.hasNext();) {
            // Runs of letters, case-folded. Example: "<cbc:ID>R-2024-17</cbc:ID>" yields "cbc" and
            // "id" from the tags and "r" from the text.
            words.insert(it.next().captured(0).toCaseFolded());
        }
    }
    return words;
}

// Whether `text` may stand in the German interface.
bool isGerman(const QString &text, const QList<QRegularExpression> &german,
              const QSet<QString> &words, int depth = 0)
{
    // First, any table pattern whose captured arguments are all German in their turn. Example: "3
    // von 17" matches "%1 von %2", and its captures hold no letters, so the word check at the end
    // accepts them.
    for (const QRegularExpression &pattern : german) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        bool argumentsGerman = true;
        for (int i = 1; i <= match.lastCapturedIndex() && argumentsGerman; ++i) {
            // From depth 3 on, every argument counts as not German. This bounds the recursion of
            // catch-all patterns such as "%1, %2", which match almost any text containing ", ".
            argumentsGerman = depth < 3 && isGerman(match.captured(i), german, words, depth + 1);
        }
        if (argumentsGerman) {
            return true;
        }
    }
    // Then the fixed wording, as a whole text and ignoring case.
    for (const QString &fixed : fixedWording) {
        if (text.compare(fixed, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    // Numbers, amounts, dates, sizes and the document's own words; a word of three letters or
    // more that the document does not hold is a text of ours.
    const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    // Letter runs of one or two letters, such as "no", pass. Example: "1.234,50 €" has no run of
    // three letters and passes. "no such file" fails on "such" unless the document holds it.
    for (auto it = word.globalMatch(text); it.hasNext();) {
        if (!words.contains(it.next().captured(0).toCaseFolded())) {
            return false;
        }
    }
    return true;
}

// Collects one readable text. Text that Qt's heuristic takes for rich text is first reduced to its
// plain text, so markup tags are not checked as words. Empty results are dropped.
void addText(QStringList &texts, QString text)
{
    if (Qt::mightBeRichText(text)) {
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    }
    text = withoutMnemonic(text).trimmed();
    if (!text.isEmpty()) {
        texts << text;
    }
}

// Walks actions and their submenus to any depth. Both text and tool tip are read, because a tool
// tip is shown on its own. When none is set, Qt derives it from the text, and readableTexts
// removes the repeat.
void addActions(QStringList &texts, const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            continue;
        }
        addText(texts, action->text());
        addText(texts, action->toolTip());
        if (QMenu *menu = action->menu()) {
            addText(texts, menu->title());
            addActions(texts, menu->actions());
        }
    }
}

// Reads the first column of a model: display text and tool tip of up to 200 rows under each
// parent, three levels deep (depth 0 to 2). The cap keeps long lists fast.
void addRows(QStringList &texts, const QAbstractItemModel *model, const QModelIndex &parent,
             int depth)
{
    const int rows = std::min(model->rowCount(parent), 200);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        addText(texts, index.data(Qt::DisplayRole).toString());
        addText(texts, index.data(Qt::ToolTipRole).toString());
        if (depth < 2) {
            addRows(texts, model, index, depth + 1);
        }
    }
}

// Every text a person can read in the window of `root`, shown or on a page behind.
QStringList readableTexts(QWidget *root)
{
    QStringList texts;
    // findChildren does not filter by visibility, so hidden pages and widgets count as well. A
    // child that is itself a window, such as a dialog parented here, also gives its title.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->isWindow()) {
            addText(texts, widget->windowTitle());
        }
        addText(texts, widget->toolTip());
        addText(texts, widget->accessibleName());
        addActions(texts, widget->actions());
        // A line edit contributes only its placeholder: what a person typed into it is not the
        // program's wording.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            addText(texts, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            addText(texts, button->text());
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            addText(texts, edit->placeholderText());
        } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
            addText(texts, menu->title());
        }
        // A separate check, because item views are none of the classes above.
        if (auto *list = qobject_cast<QAbstractItemView *>(widget)) {
            // The rows of the XML tree are the document's own text.
            if (list->model() && !qobject_cast<vellora::xmlview::views::XMLRowsView *>(list)) {
                addRows(texts, list->model(), QModelIndex(), 0);
            }
        }
    }
    // A text reported by several widgets is listed once, so a failure names it once.
    texts.removeDuplicates();
    return texts;
}

// An unreadable path gives an empty text, so documentWords then holds only the file name's words.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An invoice whose attachments end in each state of the preview: a type without a preview,
// content that is not Base64, and an image that cannot be read.
const QByteArray attachmentStates = R"(<Invoice
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>R-2024-17</cbc:ID>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AdditionalDocumentReference><cbc:ID>A</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="text/csv" filename="posten.csv">YSxiCg==</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>B</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="beleg.pdf">!!!</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
  <cac:AdditionalDocumentReference><cbc:ID>C</cbc:ID><cac:Attachment>
    <cbc:EmbeddedDocumentBinaryObject mimeCode="image/png" filename="foto.png">AAAA</cbc:EmbeddedDocumentBinaryObject>
  </cac:Attachment></cac:AdditionalDocumentReference>
</Invoice>)";

} // namespace

// Each test opens a window through the shared controller, drives it into one or more states, and
// checks every readable text against the German patterns built once in initTestCase.
class TestGermanTexts : public QObject
{
    Q_OBJECT

private:
    // Patterns from germanTexts, filled in initTestCase.
    QList<QRegularExpression> m_german;
    // Holds the written test files and the settings file. Its contents are removed with the
    // object.
    QTemporaryDir m_folder;
    // Created in initTestCase. Its windows are deleted in cleanupTestCase before it is reset.
    std::unique_ptr<DocumentController> m_controller;

    // Fails with every text of `root` that is not German.
    void checkGerman(QWidget *root, const QString &documentText, const QString &fileName,
                     const char *state)
    {
        // The Open Recent menu lists the paths opened so far.
        const QSet<QString> words =
            documentWords(documentText, fileName + QLatin1Char(' ') +
                                            m_controller->recentFiles().join(QLatin1Char(' ')));
        QStringList english;
        const QStringList texts = readableTexts(root);
        // A root yielding no text would otherwise pass without checking anything.
        QVERIFY2(!texts.isEmpty(), state);
        for (const QString &text : texts) {
            if (!isGerman(text, m_german, words)) {
                english << text;
            }
        }
        // The failure names the state and lists every offending text, separated by " | ".
        QVERIFY2(english.isEmpty(), qPrintable(QString::fromUtf8(state) + QStringLiteral(": ") +
                                               english.join(QStringLiteral(" | "))));
    }

    // Gives an empty path when the file cannot be opened or fully written. Callers that need the
    // file check for that.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

    // Opens `path` in a window, as the program does, and waits until it is on screen.
    DocumentWindow *openWindow(const QString &path)
    {
        // openFile may return null. A window that never becomes exposed also gives null, so the
        // caller's QVERIFY fails.
        DocumentWindow *window = m_controller->openFile(path);
        if (window) {
            window->resize(1200, 800);
            window->show();
            if (!QTest::qWaitForWindowExposed(window)) {
                return nullptr;
            }
        }
        return window;
    }

    // The window's inspector, shown, on each tab in turn: `visit` sees each.
    bool visitInspectorTabs(ContentView *view, const std::function<void()> &visit)
    {
        // If the inspector is hidden, the information action shows it. The panel is looked up only
        // afterwards.
        if (!view->showInspector()) {
            view->informationAction()->trigger();
        }
        auto *panel = view->findChild<InspectorPanel *>();
        if (!panel) {
            return false;
        }
        for (auto tab : allInspectorTabs) {
            // Each tab is selected by a click on its button, and the selection is confirmed before
            // visiting, so a tab that ignores the click fails the test rather than being checked
            // twice.
            panel->tabBar()->button(tab)->click();
            if (panel->selectedTab() != tab) {
                return false;
            }
            visit();
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths away from the user's own locations.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_folder.isValid());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // installTranslations must report "de", proving the German table was loaded before any
        // window is built.
        QCOMPARE(vellora::ui::installTranslations(*QCoreApplication::instance(),
                                                  QLocale(QLocale::German, QLocale::Germany)),
                 QStringLiteral("de"));
        vellora::ui::setUpIconTheme(QApplication::palette());
        m_german = germanTexts();
        // Far fewer patterns would mean the table files were not read.
        QVERIFY(m_german.size() > 100);
        const QString settings = m_folder.filePath(QStringLiteral("settings.ini"));
        // The settings factory points every QSettings at an INI file in the temporary folder, so
        // recent files and other settings stay out of the real store.
        m_controller = std::make_unique<DocumentController>(
            [] {},
            [settings] { return std::make_unique<QSettings>(settings, QSettings::IniFormat); });
    }

    void cleanupTestCase()
    {
        // Windows are deleted while the controller still exists, then the translations are
        // removed.
        for (DocumentWindow *window : m_controller->windows()) {
            delete window;
        }
        m_controller.reset();
        vellora::ui::removeTranslations(*QCoreApplication::instance());
    }

    // The check itself: an English text of ours fails, German and document words pass.
    void checkNoticesEnglish_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::newRow("German key text") << "Herunterladen" << true;
        QTest::newRow("German with argument") << "3 von 17" << true;
        // Passes only if each argument is German too, and "Musterstadt" is a document word here.
        QTest::newRow("German with a German argument")
            << "Erster Fehler: Zeile 1, Spalte 2: Musterstadt" << true;
        // Fails because "line" and "column" are neither table texts nor document words.
        QTest::newRow("German with an English argument")
            << "Erster Fehler: line 1, column 2: Musterstadt" << false;
        QTest::newRow("German menu without mnemonic") << "Datei" << true;
        QTest::newRow("upper-cased German label") << "RECHNUNGSDATUM" << true;
        QTest::newRow("fixed wording") << "Totals" << true;
        QTest::newRow("document word") << "Musterstadt" << true;
        QTest::newRow("amount") << "1.234,50 €" << true;
        QTest::newRow("English phrase of ours") << "Invalid UBL Document" << false;
        QTest::newRow("English key text") << "Download" << false;
        QTest::newRow("untranslated key") << "attachments.download" << false;
        QTest::newRow("English reason") << "no such file" << false;
    }

    void checkNoticesEnglish()
    {
        QFETCH(QString, text);
        QFETCH(bool, german);
        // Case-folded, like the words documentWords collects, since isGerman folds each word
        // before the lookup.
        const QSet<QString> words{QStringLiteral("musterstadt")};
        QCOMPARE(isGerman(text, m_german, words), german);
    }

    void invoiceWithAttachments()
    {
        const QString path = QStringLiteral(VELLORA_TEST_DATA_DIR "/app/two-attachments.xml");
        const QString text = fileText(path);
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        ContentView *view = window->contentView();
        checkGerman(window, text, QStringLiteral("two-attachments.xml"), "the invoice");
        // Assumes the test file holds at least one attachment. The preview view appears
        // asynchronously, hence the wait.
        view->setSelectedSidebarItem(vellora::app::content::SidebarItem::attachment(
            window->document().ublInfo()->attachments.front()));
        QTRY_VERIFY(view->findChild<vellora::app::preview::AttachmentPreviewView *>());
        checkGerman(window, text, QStringLiteral("two-attachments.xml"), "first attachment");
        // Clearing the selection shows the detail area's placeholder.
        view->setSelectedSidebarItem(std::nullopt);
        checkGerman(window, text, QStringLiteral("two-attachments.xml"), "no selection");
        QVERIFY(visitInspectorTabs(view, [&] {
            checkGerman(window, text, QStringLiteral("two-attachments.xml"), "inspector tab");
        }));
        window->close();
    }

    void invoiceWithPaymentCode()
    {
        const QString path = QStringLiteral(VELLORA_TEST_DATA_DIR "/sepa-invoice.xml");
        const QString text = fileText(path);
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        QVERIFY(visitInspectorTabs(window->contentView(), [&] {
            checkGerman(window, text, QStringLiteral("sepa-invoice.xml"), "inspector tab");
        }));
        window->close();
    }

    void invoiceWithoutAttachments()
    {
        const QString path = QStringLiteral(VELLORA_TEST_DATA_DIR "/app/no-attachments.xml");
        const QString text = fileText(path);
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        checkGerman(window, text, QStringLiteral("no-attachments.xml"), "sidebar hidden");
        // Toggles the sidebar from the hidden state checked above, so both states are read.
        window->contentView()->toggleSidebarAction()->trigger();
        checkGerman(window, text, QStringLiteral("no-attachments.xml"), "sidebar shown");
        window->close();
    }

    void attachmentPreviews()
    {
        // The file is written to disk so it opens like any other. Its name "anhaenge.xml" becomes
        // a document word.
        const QString path = writeFile(QStringLiteral("anhaenge.xml"), attachmentStates);
        QVERIFY(!path.isEmpty());
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        ContentView *view = window->contentView();
        const VelloraDocument &document = window->document();
        QVERIFY(document.ublInfo());
        for (const auto &attachment : document.ublInfo()->attachments) {
            view->setSelectedSidebarItem(SidebarItem::attachment(attachment));
            auto *preview = view->findChild<vellora::app::preview::AttachmentPreviewView *>();
            QVERIFY(preview);
            // The preview loads asynchronously. Waiting until it leaves the loading kind makes the
            // check see each final state.
            QTRY_VERIFY(preview->kind() != vellora::app::preview::PreviewKind::loading);
            // Each attachment in attachmentStates carries a filename, which labels the state.
            checkGerman(window, QString::fromUtf8(attachmentStates), QStringLiteral("anhaenge.xml"),
                        attachment.filename->c_str());
        }
        window->close();
    }

    void crossIndustryInvoice()
    {
        const QString path = QStringLiteral(VELLORA_TEST_DATA_DIR "/app/cii-invoice.xml");
        const QString text = fileText(path);
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        QVERIFY(visitInspectorTabs(window->contentView(), [&] {
            checkGerman(window, text, QStringLiteral("cii-invoice.xml"), "inspector tab");
        }));
        window->close();
    }

    // A file that is no invoice: its source as raw text, as a tree, with the find bar.
    void notAnInvoice()
    {
        const QString path = QStringLiteral(VELLORA_TEST_DATA_DIR "/app/not-ubl.xml");
        const QString text = fileText(path);
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        auto *source = window->contentView()->xmlSourceView();
        QVERIFY(source);
        // The raw action is enabled once the source has loaded.
        QTRY_VERIFY(source->rawAction()->isEnabled());
        checkGerman(window, text, QStringLiteral("not-ubl.xml"), "raw source");
        source->findAction()->trigger();
        auto *find = source->findChild<QLineEdit *>();
        QVERIFY(find);
        // Typed text is not collected, only the placeholder, so the search string needs no German
        // form.
        find->setText(QStringLiteral("zzzzqqq"));
        QTest::keyClick(find, Qt::Key_Return);
        checkGerman(window, text, QStringLiteral("not-ubl.xml"), "find without a match");
        source->treeAction()->trigger();
        // The tree loads asynchronously; the check waits until it has finished.
        QTRY_VERIFY(!source->treeView()->isLoading());
        checkGerman(window, text, QStringLiteral("not-ubl.xml"), "tree");
        window->close();
    }

    void damagedAndEmptyFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("damaged") << QByteArray("<Invoice><cbc:ID>7</cbc:ID><broken");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedAndEmptyFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("kaputt.xml"), bytes);
        QVERIFY(!path.isEmpty());
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        // The XML layer's own report of the damage, and the XML reader's of the tree's error,
        // are the libraries' words, not ours: they stand after "Zeile L, Spalte C: ".
        const auto check = [&](const char *state) {
            // Rebuilt for each check, with the full path rather than the bare name, since the
            // window may show either.
            QSet<QString> words = documentWords(
                QString::fromUtf8(bytes),
                path + QLatin1Char(' ') + m_controller->recentFiles().join(QLatin1Char(' ')));
            // Takes the text after the first number followed by ": ". Example: "Zeile 1, Spalte 2:
            // unexpected end" yields "unexpected end", whose words are then accepted. Labels
            // without that shape capture nothing.
            const QRegularExpression report(QStringLiteral("\\d+: (.+)$"));
            const QRegularExpression word(QStringLiteral("\\p{L}+"));
            for (QLabel *label : window->findChildren<QLabel *>()) {
                const QString reason = report.match(label->text()).captured(1);
                for (auto it = word.globalMatch(reason); it.hasNext();) {
                    words.insert(it.next().captured(0).toCaseFolded());
                }
            }
            QStringList english;
            for (const QString &text : readableTexts(window)) {
                if (!isGerman(text, m_german, words)) {
                    english << text;
                }
            }
            QVERIFY2(english.isEmpty(), qPrintable(QString::fromUtf8(state) + QStringLiteral(": ") +
                                                   english.join(QStringLiteral(" | "))));
        };
        check("as opened");
        // A text to parse also shows the tree's error view.
        if (!bytes.isEmpty()) {
            ContentView *view = window->contentView();
            // In the split layout the source view is first brought up through its action.
            if (view->layoutKind() == ContentLayout::split) {
                view->xmlSourceAction()->trigger();
            }
            auto *source = view->xmlSourceView();
            QVERIFY(source);
            QTRY_VERIFY(source->rawAction()->isEnabled());
            source->treeAction()->trigger();
            QVERIFY(source->treeView());
            QTRY_VERIFY(!source->treeView()->isLoading());
            // The damaged text must end in the tree's error view, so the check covers that view's
            // wording.
            QCOMPARE(source->treeView()->content(),
                     vellora::xmlview::views::XMLTreeView::Content::error);
            check("tree");
        }
        window->close();
    }

    void pdfs_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QString>("embeddedText");
        const std::string notAnInvoice = "<Bestellung><Nummer>4711</Nummer></Bestellung>";
        QTest::newRow("no invoice XML")
            << QByteArray::fromStdString(vellora::testsupport::pdfWithEmbeddedFiles({}))
            << QString();
        QTest::newRow("XML that is no invoice")
            << QByteArray::fromStdString(
                   vellora::testsupport::pdfWithEmbeddedFiles({{"factur-x.xml", notAnInvoice, ""}}))
            << QString::fromStdString(notAnInvoice);
    }

    void pdfs()
    {
        QFETCH(QByteArray, pdf);
        QFETCH(QString, embeddedText);
        const QString path = writeFile(QStringLiteral("rechnung.pdf"), pdf);
        QVERIFY(!path.isEmpty());
        DocumentWindow *window = openWindow(path);
        QVERIFY(window);
        QVERIFY(window->contentView()->containerBar());
        // The made-up element puts "factur-x.xml" in an attribute value, so its words count as
        // document words. The container bar can show the embedded file's name.
        checkGerman(window, embeddedText + QStringLiteral(" <x n=\"factur-x.xml\"/>"),
                    QStringLiteral("rechnung.pdf"), "PDF");
        window->close();
    }

    void untitledDocument()
    {
        DocumentWindow *window = m_controller->newDocument();
        QVERIFY(window);
        // The title part before any '[' must be the German word for an untitled document.
        QCOMPARE(window->windowTitle().section(QLatin1Char('['), 0, 0).trimmed(),
                 QStringLiteral("Unbenannt"));
        checkGerman(window, QString::fromUtf8(VelloraDocument::newDocumentText.data()), QString(),
                    "new document");
        window->close();
    }

    // The messages of a file that cannot be opened, with the line that says why.
    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "fehlt.xml";
        QTest::newRow("folder") << "ordner";
        QTest::newRow("UTF-16") << "utf16.xml";
        QTest::newRow("not UTF-8") << "latin1.xml";
    }

    void openFailures()
    {
        QFETCH(QString, name);
        // Every data row prepares the same folder and files. "fehlt.xml" is never written, so it
        // stays missing.
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("ordner")));
        // The explicit size keeps the zero bytes, where construction from a C string would stop at
        // the first one.
        writeFile(QStringLiteral("utf16.xml"), QByteArray("\xff\xfe<\0a\0/\0>\0", 10));
        // The literal is split because a hex escape takes every hex digit that follows, and 'e' is
        // one: "\xdfe" would be a single escape.
        writeFile(QStringLiteral("latin1.xml"), QByteArray("<a>Gr\xfc\xdf"
                                                           "e</a>"));
        // No window is opened: the read must fail, and the message built from its error is checked
        // directly.
        const auto read = VelloraDocument::fromFile(m_folder.filePath(name).toStdString());
        const auto *error = std::get_if<vellora::parser::DocumentReadError>(&read);
        QVERIFY(error);
        const vellora::app::shell::DocumentMessage message =
            vellora::app::shell::openFailureMessage(name, *error);
        const QSet<QString> words = documentWords(QString(), name);
        // Both the message and its reason line must be German, with only the file name's words
        // allowed.
        for (const QString &text : {message.text, message.reason}) {
            QVERIFY2(isGerman(text, m_german, words), qPrintable(text));
        }
    }
};

// Runs initTestCase first, each test after its _data rows, and cleanupTestCase last. The moc
// include supplies the Q_OBJECT code.
QTEST_MAIN(TestGermanTexts)
#include "test_germantexts.moc"
