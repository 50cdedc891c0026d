// SPDX-License-Identifier: MIT
// What the attachment preview shows, decided without a screen.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vellora::model {
struct UBLAttachment;
}

namespace vellora::app::preview {

// A PDF shown and saved as it is rather than decoded from an invoice's Base64 text: the opened
// file itself, a Factur-X or ZUGFeRD PDF. `bytes` may be a QByteArray::fromRawData over the
// document's own bytes, so that the file is not copied; the document must then outlive every
// view and action holding it. `name` is the file's name as the user knows it.
struct PdfFile
{
    QString name;
    QByteArray bytes;

    bool operator==(const PdfFile &) const = default;
};

// A file the opened PDF embeds, held as its bytes: shown and saved like an attachment.
struct ContainedFile
{
    QString name;        // as the PDF names it, not yet made safe
    QString mimeType;    // what the PDF says it is, else what its name suggests; "" unknown
    QString description; // the PDF's description of it; "" without one
    std::optional<QByteArray> bytes; // nullopt when the PDF's stream could not be read

    bool operator==(const ContainedFile &) const = default;
};

// The state of one attachment preview. It starts loading; a load ends it in exactly one of
// the other cases and it never returns to loading by itself.
struct PreviewState
{
    std::optional<QByteArray> pdfData;
    std::optional<QByteArray> imageData;
    bool isLoading = true;
    std::optional<QString> errorMessage; // shown as it is
    // A text-like file (plain text, CSV, XML), decoded; at most previewTextLimit characters.
    std::optional<QString> textData = {};
    std::optional<QString> externalUri = {}; // an attachment held outside the invoice: its address
    bool textCut = false;                    // textData holds only the start of a longer text

    bool operator==(const PreviewState &) const = default;
};

// The most text a preview shows: laying out more would hold up the window for long. A longer
// text shows its start, and the file is saved whole.
inline constexpr qsizetype previewTextLimit = 500'000;

// What is shown for a state: the first that applies of loading, error, PDF, image, text, the
// address of an external document, and the "Preview Not Available" note.
enum class PreviewKind
{
    loading,
    error,
    pdf,
    image,
    text,
    external,
    unsupported,
};

PreviewKind previewKind(const PreviewState &state);

// Whether a MIME type names one of the images the preview shows: JPEG (also written
// "image/jpg"), PNG and GIF. Letter case is ignored, as MIME types are case-insensitive.
bool isSupportedImageType(const QString &mimeType);

// Whether a MIME type names a PDF, letter case ignored.
bool isPdfType(const QString &mimeType);

// Whether a MIME type names text the preview shows as it is: any "text/" type (plain text,
// CSV, XML, HTML as source), application/xml, application/json and any "+xml" or "+json"
// type. Letter case and parameters (";charset=…") are ignored.
bool isTextType(const QString &mimeType);

// The bytes of a text-like file as text: UTF-8 (a byte-order mark dropped), or UTF-16 with
// its byte-order mark; bytes that are not valid UTF-8 are read as Windows-1252, which every
// byte decodes in, so that a legacy CSV still reads. nullopt for bytes holding NUL outside
// UTF-16, which are no text.
std::optional<QString> decodedText(const QByteArray &bytes);

// The outcome of loading an attachment, decoded in full:
// - an external reference without content: its address, never fetched;
// - a PDF type with content: its bytes, or the decode error when the content is empty or not
//   Base64;
// - an "image/" type with content: its bytes when the type is a supported image and the
//   content decodes, otherwise the decode error (an unsupported image type is an error, not
//   a note: the invoice claims an image that cannot be shown);
// - a text type with content: its text, or the decode error;
// - anything else (no type, another type, no content): nothing to show.
// Content that decodes to no bytes at all counts as empty. Types compare without regard to
// letter case. `decodeFailedMessage` is the error text to put in the state.
PreviewState loadedState(const model::UBLAttachment &attachment,
                         const QString &decodeFailedMessage);

// The outcome of loading a file the PDF embeds, by its type as above: a PDF, a supported image,
// text, or nothing to show; the error when its bytes could not be read or an image type
// cannot be shown.
PreviewState loadedState(const ContainedFile &file, const QString &decodeFailedMessage);

// The outcome of loading a PDF file: its bytes, shared and not copied; an empty file gives
// `emptyMessage` as the error.
PreviewState loadedState(const PdfFile &file, const QString &emptyMessage);

} // namespace vellora::app::preview
