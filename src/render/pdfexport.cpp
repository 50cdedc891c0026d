// SPDX-License-Identifier: MIT
#include "render/pdfexport.h"

#include "render/validationappendix.h"

#include "ui/localization.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <future>
#include <string>

namespace vellora::render {

LayoutOptions layoutOptionsFor(const QLocale &locale)
{
    LayoutOptions options;
    options.language = locale.language() == QLocale::German ? terms::NameLanguage::german
                                                            : terms::NameLanguage::english;
    const QString name = locale.name();
    options.locale = locale.language() == QLocale::C ? std::string("en_US") : name.toStdString();
    return options;
}

namespace {

// Why `document` gives no layout; nullopt when it has an invoice to lay out.
std::optional<ExportFailure> noInvoice(const parser::VelloraDocument &document)
{
    if (!document.terms()) {
        QString reason = QString::fromStdString(
            std::string(document.container() ? parser::VelloraDocument::noEmbeddedInvoiceMessage
                                             : parser::VelloraDocument::notUblMessage));
        if (document.validationResult() && !document.ublInfo()) {
            // ZUGFeRD 1.0 and other formats refused with a reason of their own.
            reason = ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.no_invoice"));
        }
        return ExportFailure{ExportFailure::Kind::noInvoice, reason};
    }
    return std::nullopt;
}

} // namespace

std::variant<std::shared_ptr<const InvoiceLayout>, ExportFailure>
invoiceLayout(const parser::VelloraDocument &document, const LayoutOptions &options)
{
    if (std::optional<ExportFailure> failure = noInvoice(document)) {
        return *std::move(failure);
    }
    return std::make_shared<const InvoiceLayout>(
        layOutInvoice(document.terms()->tree, document.text(), options));
}

std::optional<ExportFailure> writePdf(const InvoicePages &pages, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return ExportFailure{ExportFailure::Kind::unwritable, file.errorString()};
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(pages.setup().size, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const InvoiceLayout &layout = pages.layout();
        writer.setTitle(layout.number.isEmpty() ? layout.title
                                                : layout.title + QLatin1Char(' ') + layout.number);
        writer.setCreator(QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion());
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return ExportFailure{ExportFailure::Kind::unwritable, file.errorString()};
        }
        const qreal scale = writer.resolution() / 72.0;
        const PageColors colors = PageColors::print();
        for (int page = 0; page < pages.pageCount(); ++page) {
            if (page > 0) {
                writer.newPage();
            }
            painter.resetTransform();
            painter.scale(scale, scale);
            pages.paintPage(painter, page, colors);
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        return ExportFailure{ExportFailure::Kind::unwritable, file.errorString()};
    }
    return std::nullopt;
}

std::optional<ExportFailure> exportPdf(const QString &file, const QString &out,
                                       const QLocale &locale, bool showTermIds)
{
    const std::string path = file.toStdString();
    // The rule check reads the file once more, as `vellora-dump --findings` does, on a thread
    // of its own while this one reads and lays out the invoice: the report joins the layout
    // before the pages are broken. (A future of std::async waits for its thread when it
    // goes, also on the way out of a failure.)
    std::future<std::optional<std::vector<rules::Finding>>> findings =
        std::async(std::launch::async, [path] { return parser::findingsOfFile(path); });
    parser::ReadOptions read;
    read.readTerms = true;
    auto result = parser::VelloraDocument::fromFile(path, read);
    if (const auto *error = std::get_if<parser::DocumentReadError>(&result)) {
        return ExportFailure{ExportFailure::Kind::unreadable,
                             QString::fromStdString(error->reason)};
    }
    const auto &document = std::get<parser::VelloraDocument>(result);
    if (std::optional<ExportFailure> failure = noInvoice(document)) {
        return failure;
    }
    const LayoutOptions options = layoutOptionsFor(locale);
    auto layout = std::make_shared<InvoiceLayout>(
        layOutInvoice(document.terms()->tree, document.text(), options));
    if (const std::optional<std::vector<rules::Finding>> found = findings.get()) {
        addValidationReport(*layout, *found, options.language);
    }
    PageSetup setup;
    setup.size = QPageSize(pageSizeFor(locale)).size(QPageSize::Point);
    setup.showTermIds = showTermIds;
    const InvoicePages pages(std::move(layout), setup);
    return writePdf(pages, out);
}

} // namespace vellora::render
