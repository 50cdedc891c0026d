// SPDX-License-Identifier: MIT
#include "app/content/attachmentrow.h"

#include "model/text.h"
#include "ui/localization.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace vellora::app::content {

std::string mimeTypeLabel(std::string_view mimeType)
{
    const std::string lower = model::lowerCased(mimeType);
    if (lower == "application/pdf") {
        return "PDF";
    }
    if (lower == "image/jpeg" || lower == "image/jpg") {
        return "JPEG";
    }
    if (lower == "image/png") {
        return "PNG";
    }
    if (lower == "image/gif") {
        return "GIF";
    }
    const std::size_t slash = mimeType.rfind('/');
    const std::string_view subtype =
        slash == std::string_view::npos ? mimeType : mimeType.substr(slash + 1);
    return model::upperCased(subtype);
}

QString byteCountText(std::int64_t bytes, const QLocale &locale)
{
    using namespace icu::number;
    // Without this, -1500 bytes would give -1500 / 1000 = -1 kilobyte, since C++ division and
    // remainder keep the sign.
    bytes = std::max<std::int64_t>(bytes, 0);

    // Whole kilobytes, rounded half up; a non-empty file is at least 1 kB.
    std::int64_t kilobytes = bytes / 1000 + (bytes % 1000 >= 500 ? 1 : 0);
    // Only 1 to 499 bytes round to zero here; 300 bytes becomes 1 kB.
    if (bytes > 0 && kilobytes == 0) {
        kilobytes = 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    icu::UnicodeString text;
    // The switch point is 999,500 bytes: 999,499 is 999 kB, while 999,500 would round to 1000 kB,
    // so it is formatted as 0.9995 MB and shown as "1 MB".
    if (kilobytes < 1000) {
        text = NumberFormatter::withLocale(icuLocale)
                   .unit(icu::MeasureUnit::getKilobyte())
                   .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                   .precision(Precision::integer())
                   .formatInt(kilobytes, status)
                   .toString(status);
    } else {
        // Exact decimal text of bytes / 10^6, so that no binary rounding shows.
        std::string megabytes = std::to_string(bytes);
        // Pad to seven digits so the point has a digit before it: 999500 becomes "0999500", then
        // "0.999500"; 2345678 needs no padding and becomes "2.345678".
        megabytes.insert(0, megabytes.size() < 7 ? 7 - megabytes.size() : 0, '0');
        megabytes.insert(megabytes.size() - 6, 1, '.');
        // formatDecimal reads the string as an exact decimal, and half-up rounding to one digit
        // makes "1.250000" show as 1.3.
        text = NumberFormatter::withLocale(icuLocale)
                   .unit(icu::MeasureUnit::getMegabyte())
                   .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                   .precision(Precision::maxFraction(1))
                   .roundingMode(UNUM_ROUND_HALFUP)
                   .formatDecimal(megabytes, status)
                   .toString(status);
    }
    // status is shared by both ICU calls in either branch; any failure yields an empty text rather
    // than a partial one.
    if (U_FAILURE(status)) {
        return QString();
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

PreviewStyleAttachmentRow PreviewStyleAttachmentRow::of(const model::UBLAttachment &attachment,
                                                        const QLocale &locale)
{
    PreviewStyleAttachmentRow row;
    // simplified() trims and collapses white space, so a description of blanks is empty and falls
    // through to the next choice of name.
    const QString description =
        QString::fromStdString(attachment.documentDescription.value_or(std::string())).simplified();
    // A file name that is present wins even when it is empty; only its absence falls through to
    // the description.
    if (attachment.filename) {
        row.name = QString::fromStdString(*attachment.filename);
    } else if (!description.isEmpty()) {
        row.name = description;
    } else if (attachment.externalReference && !attachment.externalReference->empty()) {
        row.name = QString::fromStdString(*attachment.externalReference);
    } else {
        row.name = ui::localized(QT_TRANSLATE_NOOP("Localizable", "Untitled"));
    }
    if (description != row.name) {
        row.description = description;
    }
    // "Link" marks a reference without embedded content; an attachment with both shows no "Link".
    if (!attachment.embeddedData && attachment.externalReference) {
        row.detail << ui::localized(QT_TRANSLATE_NOOP("Localizable", "Link"));
    }
    if (attachment.mimeType) {
        row.detail << QString::fromStdString(mimeTypeLabel(*attachment.mimeType));
    }
    // The "•" comes with the size, so a row without a type label starts its detail with "•".
    if (const std::optional<std::int64_t> size = attachment.estimatedSize()) {
        row.detail << ui::localized(QT_TRANSLATE_NOOP("Localizable", "•"))
                   << byteCountText(*size, locale);
    }
    return row;
}

} // namespace vellora::app::content
