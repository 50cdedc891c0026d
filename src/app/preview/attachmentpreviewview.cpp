// SPDX-License-Identifier: MIT
#include "attachmentpreviewview.h"

#include "externalopen.h"
#include "imagepreviewview.h"
#include "noteview.h"
#include "pdfpreviewview.h"
#include "ui/localization.h"
#include "ui/symbols.h"
#include "ui/theme.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace vellora::app::preview {

using ui::localized;
using ui::symbolIcon;

namespace {

// The loading indicator. It reports its first paint, after which the decoding may block
// the UI thread: the person then sees that something is happening.
class LoadingView final : public QWidget
{
public:
    // The callback runs once, queued after the first paint, with the parent widget as its context.
    LoadingView(QWidget *parent, std::function<void()> firstPainted)
        : QWidget(parent), m_firstPainted(std::move(firstPainted))
    {
        setObjectName(QStringLiteral("previewLoading"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(8);
        layout->addStretch(1);
        auto *progress = new QProgressBar(this);
        // A range of 0 to 0 makes the bar a busy indicator with no percentage.
        progress->setRange(0, 0); // indeterminate
        progress->setTextVisible(false);
        progress->setFixedWidth(160);
        layout->addWidget(progress, 0, Qt::AlignHCenter);
        auto *label =
            new QLabel(localized(QT_TRANSLATE_NOOP("Localizable", "status.loading")), this);
        label->setObjectName(QStringLiteral("loadingLabel"));
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        // std::exchange empties the member, so later paints post nothing. A timeout of 0 queues
        // the call behind the current paint.
        if (m_firstPainted) {
            // After this paint reaches the screen, not within it.
            QTimer::singleShot(0, parentWidget(), std::exchange(m_firstPainted, nullptr));
        }
    }

private:
    std::function<void()> m_firstPainted;
};

} // namespace

// Each constructor stores its source and calls setUp, which shows the loading state at generation
// 0. showEvent then starts a load at generation 1, so a first-paint callback from this setup is
// ignored.
AttachmentPreviewView::AttachmentPreviewView(model::UBLAttachment attachment, QWidget *parent)
    : QWidget(parent), m_source(std::move(attachment))
{
    setUp();
}

AttachmentPreviewView::AttachmentPreviewView(PdfFile file, QWidget *parent)
    : QWidget(parent), m_source(std::move(file))
{
    setUp();
}

AttachmentPreviewView::AttachmentPreviewView(ContainedFile file, QWidget *parent)
    : QWidget(parent), m_source(std::move(file))
{
    setUp();
}

void AttachmentPreviewView::setUp()
{
    setObjectName(QStringLiteral("attachmentPreview"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The label is added before any content. showState only replaces the widget after it, so the
    // description stays on top.
    if (const QString text = description(); !text.isEmpty()) {
        // Above whatever is shown, in every state: the description says what the file is for.
        auto *line = new QLabel(text, this);
        line->setObjectName(QStringLiteral("previewDescription"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->setFont(ui::theme::subheadline());
        line->setContentsMargins(12, 8, 12, 8);
        line->setAutoFillBackground(true);
        line->setBackgroundRole(QPalette::Window);
        m_layout->addWidget(line);
    }
    showState();
}

// For a PDF file the text stays empty and no description line is made.
QString AttachmentPreviewView::description() const
{
    QString text;
    if (const model::UBLAttachment *shown = attachment()) {
        text = QString::fromStdString(shown->documentDescription.value_or(std::string()));
    } else if (const ContainedFile *file = containedFile()) {
        text = file->description;
    }
    // One paragraph, of a length a line above the preview can hold: the text comes from the
    // file, which may make it as long as it likes.
    text = text.simplified();
    constexpr qsizetype longest = 1000;
    // With 1200 characters, left(999) plus the ellipsis gives 1000. If index 998 is a high
    // surrogate, left(998) keeps the pair whole and gives 999.
    if (text.size() > longest) {
        text = text.left(text.at(longest - 2).isHighSurrogate() ? longest - 2 : longest - 1) +
               QChar(0x2026);
    }
    return text;
}

// m_source holds one of three alternatives, so when it is neither an attachment nor a contained
// file, pdfFile() is not null.
bool AttachmentPreviewView::canSave() const
{
    if (const model::UBLAttachment *shown = attachment()) {
        return shown->embeddedData && !shown->embeddedData->empty();
    }
    if (const ContainedFile *file = containedFile()) {
        return file->bytes && !file->bytes->isEmpty();
    }
    return !pdfFile()->bytes.isEmpty();
}

// A PDF file sets neither value and falls through to "File of unknown type".
QString AttachmentPreviewView::typeDescription() const
{
    QString mimeType;
    QString name;
    if (const model::UBLAttachment *shown = attachment()) {
        mimeType = shown->mimeType ? QString::fromStdString(*shown->mimeType) : QString();
        name = shown->filename ? QString::fromStdString(*shown->filename) : QString();
    } else if (const ContainedFile *file = containedFile()) {
        mimeType = file->mimeType;
        name = file->name;
    }
    // The system's own name for the type ("CSV document", "Excel spreadsheet"), in the
    // user's language; else the type as written; else what the name suggests.
    const QMimeDatabase types;
    // Parameters are cut off: "text/csv; charset=utf-8" is looked up as "text/csv".
    QMimeType type = types.mimeTypeForName(mimeType.section(QLatin1Char(';'), 0, 0).trimmed());
    if (!type.isValid() && !name.isEmpty()) {
        type = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    // The default type is the generic octet-stream one. It names nothing, so the written type or
    // the fallback text is used instead.
    if (type.isValid() && !type.isDefault()) {
        return type.comment();
    }
    return mimeType.isEmpty() ? localized(QT_TRANSLATE_NOOP("Localizable", "File of unknown type"))
                              : mimeType;
}

// Only shows the application itself causes reload the preview. A spontaneous show, sent by the
// window system, keeps the current state.
void AttachmentPreviewView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        loadAttachment();
    }
}

// Resets to the default state and shows the loading indicator. The timer is the fallback trigger
// when no paint comes within paintWaitMs.
void AttachmentPreviewView::loadAttachment()
{
    m_state = PreviewState{};
    // Any callback captured with an older number is ignored by finishLoading.
    ++m_generation;
    showState();
    // The tasks die with the view: a view that has gone away takes no late result.
    QTimer::singleShot(paintWaitMs, this,
                       [this, generation = m_generation] { finishLoading(generation); });
}

// Both the timer and the loading indicator's first paint call this. Whichever comes first decodes,
// and the other finds the state no longer loading.
void AttachmentPreviewView::finishLoading(quint64 generation)
{
    // Only the first of the two triggers of the latest load does the work.
    if (generation != m_generation || !m_state.isLoading) {
        return;
    }
    const QString failed =
        localized(QT_TRANSLATE_NOOP("Localizable", "error.attachment_decode_failed"));
    // loadedState is chosen by the source's type, and failed is the message for a decoding error.
    m_state =
        std::visit([&failed](const auto &source) { return loadedState(source, failed); }, m_source);
    showState();
    // Emitted once per load, after the new content is in place.
    emit loaded();
}

void AttachmentPreviewView::showState()
{
    // Deleting the content also deletes any toolbar action it owns, so the old action pointer is
    // cleared as well.
    delete m_content;
    m_content = nullptr;
    m_openExternally = nullptr;

    switch (previewKind(m_state)) {
    case PreviewKind::loading:
        m_content =
            new LoadingView(this, [this, generation = m_generation] { finishLoading(generation); });
        break;
    case PreviewKind::error:
        m_content = new NoteView(QStringLiteral("exclamationmark.triangle"),
                                 localized(QT_TRANSLATE_NOOP("Localizable", "error.title")),
                                 *m_state.errorMessage, this, NoteView::SymbolColors::own);
        m_content->setObjectName(QStringLiteral("previewError"));
        break;
    case PreviewKind::pdf: {
        auto *pdf = new PDFPreviewView(*m_state.pdfData, this);
        m_content = pdf;
        m_openExternally = pdf->toolBar()->addAction(
            symbolIcon(QStringLiteral("arrow.up.forward.app")),
            localized(QT_TRANSLATE_NOOP("Localizable", "preview.open_with_default")));
        break;
    }
    case PreviewKind::image: {
        auto *image = new ImagePreviewView(*m_state.imageData, this);
        m_content = image;
        // The open action is offered only for an image that decoded.
        if (image->isDecoded()) {
            m_openExternally = image->toolBar()->addAction(
                symbolIcon(QStringLiteral("arrow.up.forward.app")),
                localized(QT_TRANSLATE_NOOP("Localizable", "preview.open_with_default")));
        }
        break;
    }
    case PreviewKind::text: {
        auto *text = new QPlainTextEdit(this);
        text->setObjectName(QStringLiteral("previewText"));
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setFont(ui::theme::monospaced());
        text->setFrameShape(QFrame::NoFrame);
        text->setUndoRedoEnabled(false);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setAcceptDrops(false); // files dropped here open as documents
        text->setPlainText(*m_state.textData);
        // When only the start of the text was kept, a label above says so. The editor is
        // reparented into a column together with the label.
        if (m_state.textCut) {
            auto *column = new QWidget(this);
            auto *layout = new QVBoxLayout(column);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto *cut =
                new QLabel(localized(QT_TRANSLATE_NOOP(
                               "Localizable",
                               "Only the start of this file is shown. Save it to see all of it.")),
                           column);
            cut->setObjectName(QStringLiteral("previewTextCut"));
            cut->setContentsMargins(12, 6, 12, 6);
            cut->setForegroundRole(QPalette::PlaceholderText);
            text->setParent(column);
            layout->addWidget(cut);
            layout->addWidget(text, 1);
            // The column becomes the content, so the next showState deletes the label and the
            // editor together.
            m_content = column;
        } else {
            m_content = text;
        }
        break;
    }
    case PreviewKind::external: {
        // The address only: nothing is fetched, so a document never calls home by itself.
        auto *note = new NoteView(
            QStringLiteral("link"),
            localized(QT_TRANSLATE_NOOP("Localizable", "External document")),
            localized(QT_TRANSLATE_NOOP(
                "Localizable",
                "This document is not inside the invoice. It is kept at the address below, "
                "which Vellora does not open.")),
            this);
        // The address is shown as text only.
        note->setDetail(*m_state.externalUri);
        m_content = note;
        m_content->setObjectName(QStringLiteral("previewExternal"));
        break;
    }
    case PreviewKind::unsupported: {
        auto *note = new NoteView(
            QStringLiteral("doc"),
            localized(QT_TRANSLATE_NOOP("Localizable", "Preview Not Available")),
            localized(QT_TRANSLATE_NOOP("Localizable", "error.unsupported_format")), this);
        note->setDetail(typeDescription());
        // Save is offered only when there are bytes. The window does the saving through
        // saveRequested.
        if (canSave()) {
            QPushButton *save = note->addButton(
                symbolIcon(QStringLiteral("arrow.down.circle")),
                localized(QT_TRANSLATE_NOOP("Localizable", "attachments.download")));
            save->setObjectName(QStringLiteral("previewSaveButton"));
            connect(save, &QPushButton::clicked, this, &AttachmentPreviewView::saveRequested);
        }
        m_content = note;
        m_content->setObjectName(QStringLiteral("previewUnsupported"));
        break;
    }
    }
    // Only the PDF state and a decoded image get an action. It is wired here and shows its text
    // beside the icon.
    if (m_openExternally) {
        m_openExternally->setObjectName(QStringLiteral("openExternallyAction"));
        m_openExternally->setToolTip(m_openExternally->text());
        connect(m_openExternally, &QAction::triggered, this,
                &AttachmentPreviewView::openExternally);
        // Its name says what it does; the zoom buttons beside it explain themselves.
        if (auto *strip = qobject_cast<QToolBar *>(m_openExternally->parent())) {
            if (auto *button =
                    qobject_cast<QToolButton *>(strip->widgetForAction(m_openExternally))) {
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
        }
    }
    // Appended after the description line, if there is one.
    m_layout->addWidget(m_content);
    m_content->show();
}

void AttachmentPreviewView::openExternally()
{
    // Only the PDF and image states hold bytes. In any other state the function returns without
    // doing anything.
    const QByteArray *bytes = m_state.pdfData     ? &*m_state.pdfData
                              : m_state.imageData ? &*m_state.imageData
                                                  : nullptr;
    QString fileName;
    QString mimeType;
    // A PDF file is always opened as application/pdf. An attachment is opened only if it states a
    // MIME type.
    if (const PdfFile *file = pdfFile()) {
        fileName = file->name;
        mimeType = QStringLiteral("application/pdf");
    } else if (const ContainedFile *contained = containedFile()) {
        fileName = contained->name;
        mimeType = contained->mimeType;
    } else if (const model::UBLAttachment *shown = attachment(); shown && shown->mimeType) {
        fileName = shown->filename ? QString::fromStdString(*shown->filename) : QString();
        mimeType = QString::fromStdString(*shown->mimeType);
    }
    if (!bytes || mimeType.isEmpty()) {
        return;
    }
    // When no name can be derived, nothing is opened and nothing is reported.
    const std::optional<QString> name = externalFileName(fileName, mimeType);
    if (!name) {
        return;
    }
    const ExternalCopy copy = writeExternalCopy(*name, *bytes);
    // A failed copy shows the copy's own error. A copy the desktop could not open shows the
    // open_failed message with the file name.
    if (!copy.path || !QDesktopServices::openUrl(QUrl::fromLocalFile(*copy.path))) {
        QMessageBox::warning(
            this, localized(QT_TRANSLATE_NOOP("Localizable", "preview.open_failed")),
            copy.path ? localized(QT_TRANSLATE_NOOP("Localizable", "preview.open_failed_message"))
                            .arg(*name)
                      : copy.error);
    }
}

} // namespace vellora::app::preview
