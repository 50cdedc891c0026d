// SPDX-License-Identifier: MIT
// The detail area for the selected attachment: its PDF or image, or why it cannot be shown;
// or for the opened PDF file itself, that PDF.
#pragma once

#include "model/ublattachment.h"
#include "previewstate.h"

#include <QWidget>

#include <variant>

class QAction;
class QVBoxLayout;

namespace vellora::app::preview {

class AttachmentPreviewView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttachmentPreviewView)

public:
    // The longest the decoding waits for the loading indicator to be drawn; a view that is
    // never painted (a minimised window) still gets its content.
    static constexpr int paintWaitMs = 250;

    // Starts in the loading state; the attachment is decoded each time the view is shown.
    explicit AttachmentPreviewView(model::UBLAttachment attachment, QWidget *parent = nullptr);
    // A PDF file, shown exactly as an embedded PDF attachment is, from its bytes as they are.
    explicit AttachmentPreviewView(PdfFile file, QWidget *parent = nullptr);
    // A file the PDF embeds, shown by its type as an attachment is.
    explicit AttachmentPreviewView(ContainedFile file, QWidget *parent = nullptr);

    // What is shown: the attachment, the PDF file or the embedded file; nullptr for the others.
    const model::UBLAttachment *attachment() const
    {
        return std::get_if<model::UBLAttachment>(&m_source);
    }
    const PdfFile *pdfFile() const { return std::get_if<PdfFile>(&m_source); }
    const ContainedFile *containedFile() const { return std::get_if<ContainedFile>(&m_source); }

    // The description the invoice or the PDF gives of what is shown, as a line above it; "" for
    // none.
    QString description() const;
    // Whether there are bytes to save: the note of a file that cannot be shown then offers Save.
    bool canSave() const;
    const PreviewState &state() const { return m_state; }
    PreviewKind kind() const { return previewKind(m_state); }

    // The widget that shows the current state (the loading indicator, a note, the PDF or
    // the image view).
    QWidget *content() const { return m_content; }

    // Hands the shown PDF or image to the desktop's viewer; nullptr in the other states.
    QAction *openExternallyAction() const { return m_openExternally; }

    // Back to loading, then, in a task on the UI thread after the loading indicator has been
    // drawn, decodes the attachment and shows the outcome.
    void loadAttachment();

signals:
    // The view has left the loading state.
    void loaded();
    // The note's Save button was pressed: the window saves what is shown.
    void saveRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finishLoading(quint64 generation);
    void showState();
    void openExternally();

    void setUp();
    QString typeDescription() const;

    const std::variant<model::UBLAttachment, PdfFile, ContainedFile> m_source;
    PreviewState m_state;
    quint64 m_generation = 0; // a load that a later one replaced leaves the state alone
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QAction *m_openExternally = nullptr;
};

} // namespace vellora::app::preview
