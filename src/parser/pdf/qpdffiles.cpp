// SPDX-License-Identifier: MIT
#include "qpdffiles.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFLogger.hh>

#include <exception>
#include <utility>

namespace vellora::parser::pdf::detail {

namespace {

// Collects a stream's decoded bytes up to a limit. Crossing it stops the decoding (qpdf's
// filters call write() as they go) and marks the stream as too large.
class CappedBuffer final : public Pipeline
{
public:
    struct Overflow final : std::exception
    {
        const char *what() const noexcept override { return "embedded file too large"; }
    };

    explicit CappedBuffer(std::size_t limit) : Pipeline("capped buffer", nullptr), m_limit(limit) {}

    void write(unsigned char const *data, size_t length) override
    {
        if (m_overflow || length > m_limit - m_bytes.size()) {
            m_overflow = true;
            throw Overflow();
        }
        m_bytes.append(reinterpret_cast<const char *>(data), length);
    }
    void finish() override {}

    bool overflowed() const { return m_overflow; }
    std::string take() { return std::move(m_bytes); }

private:
    std::size_t m_limit;
    std::string m_bytes;
    bool m_overflow = false;
};

} // namespace

struct EmbeddedFiles::Private
{
    QPDF document;
    std::vector<std::string> names;
    std::vector<std::shared_ptr<QPDFFileSpecObjectHelper>> specs;
};

EmbeddedFiles::EmbeddedFiles(std::unique_ptr<Private> p) : d(std::move(p)) {}
EmbeddedFiles::~EmbeddedFiles() = default;

std::unique_ptr<EmbeddedFiles> EmbeddedFiles::open(std::string_view pdf)
{
    try {
        auto p = std::make_unique<Private>();
        // Warnings about a damaged file go nowhere: the file is repaired as far as qpdf can,
        // and what cannot be read is simply not found.
        auto quiet = QPDFLogger::create();
        quiet->setInfo(quiet->discard());
        quiet->setWarn(quiet->discard());
        quiet->setError(quiet->discard());
        p->document.setLogger(quiet);
        p->document.setSuppressWarnings(true);
        p->document.processMemoryFile("embedded invoice", pdf.data(), pdf.size());

        QPDFEmbeddedFileDocumentHelper embedded(p->document);
        for (auto &entry : embedded.getEmbeddedFiles()) {
            std::string name = entry.second->getFilename();
            p->names.push_back(name.empty() ? entry.first : std::move(name));
            p->specs.push_back(entry.second);
        }
        return std::unique_ptr<EmbeddedFiles>(new EmbeddedFiles(std::move(p)));
    } catch (const std::exception &) {
        return nullptr;
    }
}

const std::vector<std::string> &EmbeddedFiles::names() const
{
    return d->names;
}

std::optional<std::string> EmbeddedFiles::decode(std::size_t index, std::size_t limit) const
{
    try {
        QPDFObjectHandle stream = d->specs.at(index)->getEmbeddedFileStream();
        if (!stream.isStream()) {
            return std::nullopt;
        }
        CappedBuffer buffer(limit);
        bool succeeded = false;
        try {
            succeeded = stream.pipeStreamData(&buffer, nullptr, 0, qpdf_dl_generalized,
                                              /*suppress_warnings=*/true, /*will_retry=*/false);
        } catch (const CappedBuffer::Overflow &) {
            return std::nullopt;
        }
        if (buffer.overflowed() || !succeeded) {
            return std::nullopt;
        }
        return buffer.take();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace vellora::parser::pdf::detail
