// SPDX-License-Identifier: MIT
#include "render/pdfexport.h"

#include "render/paymentpanel.h"
#include "render/validationappendix.h"

#include "ui/localization.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace vellora::render {

namespace {

// A payment block for the payment panel where the document writes no payment means: the
// panel says all the same who is paid, how much and by when, and why there is no code.
void addPaymentBlock(InvoiceLayout &layout)
{
    // Tells whether any block after the invoice body is of the given kind, by a linear scan of
    // layout.after.
    const auto has = [&layout](BlockKind kind) {
        return std::find_if(layout.after.begin(), layout.after.end(), [kind](const Block &block) {
                   return block.kind == kind;
               }) != layout.after.end();
    };
    // A payment block the layout already holds keeps its place, so the function adds one only
    // where there is none.
    if (has(BlockKind::payment)) {
        return;
    }
    // The new block goes right after the totals block; without one, it goes at the index
    // appendixIndex() gives into layout.after, cast to the iterator's signed difference type.
    const auto totals =
        std::find_if(layout.after.begin(), layout.after.end(),
                     [](const Block &block) { return block.kind == BlockKind::totals; });
    // The block carries only its kind and heading; what the page paints at its head comes from
    // layout.payment.
    Block block;
    block.kind = BlockKind::payment;
    block.heading = ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.payment"));
    layout.after.insert(totals == layout.after.end()
                            ? layout.after.begin() +
                                  static_cast<std::ptrdiff_t>(layout.appendixIndex())
                            : totals + 1,
                        std::move(block));
}

} // namespace

LayoutOptions layoutOptionsFor(const QLocale &locale)
{
    LayoutOptions options;
    // Any language but German, French for one, gets English labels.
    options.language = locale.language() == QLocale::German ? terms::NameLanguage::german
                                                            : terms::NameLanguage::english;
    const QString name = locale.name();
    // The C locale names itself "C", so it formats as en_US instead; every other locale formats
    // under its own name.
    options.locale = locale.language() == QLocale::C ? std::string("en_US") : name.toStdString();
    return options;
}

std::variant<std::shared_ptr<const InvoiceLayout>, ExportFailure>
invoiceLayout(const parser::VelloraDocument &document, const LayoutOptions &options)
{
    const std::optional<terms::InvoiceTerms> &terms = document.terms();
    // Without terms nothing can be laid out; the reason tells a container holding no embedded
    // invoice apart from a file that is not UBL.
    if (!terms) {
        QString reason = QString::fromStdString(
            std::string(document.container() ? parser::VelloraDocument::noEmbeddedInvoiceMessage
                                             : parser::VelloraDocument::notUblMessage));
        if (document.validationResult() && !document.ublInfo()) {
            // ZUGFeRD 1.0 and other formats refused with a reason of their own.
            reason = ui::localized(QT_TRANSLATE_NOOP("Localizable", "render.no_invoice"));
        }
        return ExportFailure{ExportFailure::Kind::noInvoice, reason};
    }
    // The body is laid out from the terms' tree and the document's text; the payment panel is
    // added to it only below.
    InvoiceLayout layout = layOutInvoice(terms->tree, document.text(), options);
    // Panels and a payment block only with UBL info; without it the layout stays as layOutInvoice
    // made it.
    if (const model::UBLDocumentInfo *info = document.ublInfo()) {
        layout.payment = std::make_shared<const PaymentPanels>(
            paymentPanels(*info, document.paymentDetails(), options));
        // Runs after layout.payment is set, so the block it may add has panels to show.
        addPaymentBlock(layout);
    }
    return std::make_shared<const InvoiceLayout>(std::move(layout));
}

std::optional<ExportFailure> writePdf(const InvoicePages &pages, const QString &path)
{
    // QSaveFile writes to a temporary file; only commit() puts it at `path`.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return ExportFailure{ExportFailure::Kind::unwritable, file.errorString()};
    }
    {
        // The writer lives in an inner scope, so it is gone before the file's error is checked and
        // the file committed.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(pages.setup().size, QPageSize::Point));
        // Zero margins put the page's point (0, 0) at the paper's corner, where paintPage draws
        // from.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const InvoiceLayout &layout = pages.layout();
        writer.setTitle(layout.number.isEmpty() ? layout.title
                                                : layout.title + QLatin1Char(' ') + layout.number);
        writer.setCreator(QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion());
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Drops the temporary file, so whatever was at `path` stays untouched.
            file.cancelWriting();
            return ExportFailure{ExportFailure::Kind::unwritable, file.errorString()};
        }
        // Pages paint in points (1/72 inch); at a resolution of 1200 dpi one point is 1200 / 72 ≈
        // 16.67 device units.
        const qreal scale = writer.resolution() / 72.0;
        const PageColors colors = PageColors::print();
        for (int page = 0; page < pages.pageCount(); ++page) {
            // The writer already holds one page; calling newPage before the first page would leave
            // a blank one at the front.
            if (page > 0) {
                writer.newPage();
            }
            // Reset for each page so the scales do not compound.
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
    // The rule check runs in the same read, on the same tree, as `vellora-dump --findings`
    // runs it: one tree of the file in memory, not two.
    parser::ReadOptions read;
    // Terms for the layout, rules for the findings the validation report lists.
    read.readTerms = true;
    read.checkRules = true;
    auto result = parser::VelloraDocument::fromFile(file.toStdString(), read);
    if (const auto *error = std::get_if<parser::DocumentReadError>(&result)) {
        return ExportFailure{ExportFailure::Kind::unreadable,
                             QString::fromStdString(error->reason)};
    }
    const auto &document = std::get<parser::VelloraDocument>(result);
    const LayoutOptions options = layoutOptionsFor(locale);
    auto layout = invoiceLayout(document, options);
    if (const auto *failure = std::get_if<ExportFailure>(&layout)) {
        return *failure;
    }
    PageSetup setup;
    // The paper size the locale prefers, turned into points for the pages.
    setup.size = QPageSize(pageSizeFor(locale)).size(QPageSize::Point);
    setup.showTermIds = showTermIds;
    const InvoicePages pages(
        withValidationReport(std::get<std::shared_ptr<const InvoiceLayout>>(std::move(layout)),
                             document.findings(), options.language),
        setup);
    return writePdf(pages, out);
}

} // namespace vellora::render
