// SPDX-License-Identifier: MIT
#include "previewstate.h"

#include "attachmentdata.h"
#include "model/ublattachment.h"

#include <QStringDecoder>

namespace vellora::app::preview {

// The checks run in a fixed priority: loading, error, PDF, image, text, external, unsupported. For
// example, a state with both errorMessage and pdfData reports error.
PreviewKind previewKind(const PreviewState &state)
{
    if (state.isLoading) {
        return PreviewKind::loading;
    }
    if (state.errorMessage) {
        return PreviewKind::error;
    }
    if (state.pdfData) {
        return PreviewKind::pdf;
    }
    if (state.imageData) {
        return PreviewKind::image;
    }
    if (state.textData) {
        return PreviewKind::text;
    }
    if (state.externalUri) {
        return PreviewKind::external;
    }
    return PreviewKind::unsupported;
}

bool isSupportedImageType(const QString &mimeType)
{
    const QString lower = mimeType.toLower();
    // Only these four spellings count; "image/webp" or "image/svg+xml" does not.
    return lower == QLatin1String("image/jpeg") || lower == QLatin1String("image/jpg") ||
           lower == QLatin1String("image/png") || lower == QLatin1String("image/gif");
}

bool isPdfType(const QString &mimeType)
{
    return mimeType.compare(QLatin1String("application/pdf"), Qt::CaseInsensitive) == 0;
}

bool isTextType(const QString &mimeType)
{
    // Parameters after ';' are dropped, so "Text/Plain; charset=utf-8" becomes "text/plain".
    // Suffixed types such as "image/svg+xml" count as text here.
    const QString type = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type.startsWith(QLatin1String("text/")) || type == QLatin1String("application/xml") ||
           type == QLatin1String("application/json") || type.endsWith(QLatin1String("+xml")) ||
           type.endsWith(QLatin1String("+json"));
}

std::optional<QString> decodedText(const QByteArray &bytes)
{
    // A UTF-16 byte-order mark selects the byte order, and the mark itself is skipped. If decoding
    // reports an error, the checks below run on the same bytes.
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        QString text = utf16(bytes.mid(2));
        if (!utf16.hasError()) {
            return text;
        }
    }
    // A NUL byte marks binary data. This includes UTF-16 without a mark, whose ASCII characters
    // contain zero bytes.
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringConverter::Utf8); // a byte-order mark is dropped
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    // Invalid UTF-8 is read as Windows-1252 when this Qt build provides that codec. Otherwise
    // Latin-1, which accepts any byte, is used. From here on the result is never nullopt.
    QStringDecoder windows1252("windows-1252");
    if (windows1252.isValid()) {
        return QString(windows1252(bytes));
    }
    return QString::fromLatin1(bytes);
}

namespace {

// The state for `bytes` of type `mimeType`: PDF, supported image or text; the error for
// content that is missing, empty, or claims an image that cannot be shown; nothing to show
// for any other type.
PreviewState stateForBytes(const QString &mimeType, const std::optional<QByteArray> &bytes,
                           const QString &decodeFailedMessage)
{
    PreviewState state;
    // Clearing isLoading makes previewKind report the content instead of loading.
    state.isLoading = false;
    const bool pdf = isPdfType(mimeType);
    const bool image = mimeType.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
    const bool text = isTextType(mimeType);
    // A type that is neither PDF, image nor text yields a state with no data, which previewKind
    // reports as unsupported.
    if (!pdf && !image && !text) {
        return state;
    }
    // Any "image/" type counts as an image here. An unsupported one such as "image/svg+xml"
    // becomes an error rather than text, because image is tested first.
    if (!bytes || bytes->isEmpty() || (image && !isSupportedImageType(mimeType))) {
        state.errorMessage = decodeFailedMessage;
    } else if (pdf) {
        state.pdfData = *bytes;
    } else if (image) {
        state.imageData = *bytes;
    } else if (std::optional<QString> decoded = decodedText(*bytes)) {
        if (decoded->size() > previewTextLimit) {
            // Never between the halves of a surrogate pair.
            qsizetype cut = previewTextLimit;
            // If the character before the cut is a high surrogate, the cut moves back by one so
            // that the pair stays whole. textCut records that the text was shortened.
            if (decoded->at(cut - 1).isHighSurrogate()) {
                --cut;
            }
            decoded->truncate(cut);
            state.textCut = true;
        }
        state.textData = std::move(decoded);
    } else {
        state.errorMessage = decodeFailedMessage;
    }
    return state;
}

} // namespace

PreviewState loadedState(const model::UBLAttachment &attachment, const QString &decodeFailedMessage)
{
    // An external reference is used only when no embedded data exists.
    if (!attachment.embeddedData && attachment.externalReference) {
        PreviewState state;
        state.isLoading = false;
        state.externalUri = QString::fromStdString(*attachment.externalReference);
        return state;
    }
    // Missing type or missing data yields an empty state, reported as unsupported.
    if (!attachment.mimeType || !attachment.embeddedData) {
        PreviewState state;
        state.isLoading = false;
        return state;
    }
    const QString mimeType = QString::fromStdString(*attachment.mimeType);
    // Only the types that are shown are decoded.
    const bool shown =
        isPdfType(mimeType) || isSupportedImageType(mimeType) || isTextType(mimeType);
    return stateForBytes(mimeType,
                         shown ? decodeEmbeddedData(*attachment.embeddedData) : std::nullopt,
                         decodeFailedMessage);
}

PreviewState loadedState(const ContainedFile &file, const QString &decodeFailedMessage)
{
    // An embedded file's bytes are already decoded and go straight to the type checks.
    return stateForBytes(file.mimeType, file.bytes, decodeFailedMessage);
}

// A PDF file skips type checks: only empty bytes produce an error, and the message is the caller's
// own.
PreviewState loadedState(const PdfFile &file, const QString &emptyMessage)
{
    PreviewState state;
    state.isLoading = false;
    if (file.bytes.isEmpty()) {
        state.errorMessage = emptyMessage;
    } else {
        state.pdfData = file.bytes;
    }
    return state;
}

} // namespace vellora::app::preview
