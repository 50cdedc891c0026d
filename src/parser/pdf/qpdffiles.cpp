// SPDX-License-Identifier: MIT
#include "qpdffiles.h"

#include "model/ascii.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFLogger.hh>

#include <cstdio>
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

// How a qpdf error or warning reads in a damage report: its message, and where it is.
std::string damageText(const QPDFExc &problem)
{
    std::string text = problem.getMessageDetail();
    if (problem.getFilePosition() > 0) {
        text += " (at byte " + std::to_string(problem.getFilePosition()) + ")";
    }
    return text;
}

// The first problem worth naming: qpdf opens its report of a damaged file with "file is
// damaged" and then says what it is about to do; neither tells what is wrong. nullopt when no
// warning says more.
const QPDFExc *firstTellingWarning(const std::vector<QPDFExc> &warnings)
{
    for (const QPDFExc &warning : warnings) {
        const std::string &detail = warning.getMessageDetail();
        if (detail != "file is damaged" && detail.rfind("Attempting to", 0) != 0) {
            return &warning;
        }
    }
    return nullptr;
}

// Opens `pdf` in `document` with qpdf's messages going nowhere: a damaged file is an outcome
// here (see getWarnings), not a message on standard error. Throws as processMemoryFile does.
void processQuietly(QPDF &document, const char *description, std::string_view pdf)
{
    auto quiet = QPDFLogger::create();
    quiet->setInfo(quiet->discard());
    quiet->setWarn(quiet->discard());
    quiet->setError(quiet->discard());
    document.setLogger(quiet);
    document.setSuppressWarnings(true);
    document.processMemoryFile(description, pdf.data(), pdf.size());
}

std::optional<std::string> nonEmpty(std::string text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

// The files qpdf found; the document stays open for the streams to be decoded later.
class QpdfEmbeddedFiles final : public EmbeddedFiles
{
public:
    const std::vector<std::string> &names() const override { return m_names; }
    std::optional<std::string> description(std::size_t index) const override;
    std::optional<std::string> mimeType(std::size_t index) const override;
    const std::optional<std::string> &damage() const override { return m_damage; }
    std::optional<std::string> decode(std::size_t index, std::size_t limit) const override;

    QPDF m_document;
    std::vector<std::string> m_names;
    std::vector<std::shared_ptr<QPDFFileSpecObjectHelper>> m_specs;
    std::optional<std::string> m_damage;
};

} // namespace

std::unique_ptr<EmbeddedFiles> openWithQpdf(std::string_view pdf)
{
    auto p = std::make_unique<QpdfEmbeddedFiles>();
    try {
        // The file is repaired as far as qpdf can, and what cannot be read is simply not found.
        processQuietly(p->m_document, "embedded invoice", pdf);

        QPDFEmbeddedFileDocumentHelper embedded(p->m_document);
        for (auto &entry : embedded.getEmbeddedFiles()) {
            std::string name = entry.second->getFilename();
            p->m_names.push_back(name.empty() ? entry.first : std::move(name));
            p->m_specs.push_back(entry.second);
        }
        const std::vector<QPDFExc> warnings = p->m_document.getWarnings();
        if (!warnings.empty()) {
            const QPDFExc *telling = firstTellingWarning(warnings);
            p->m_damage = damageText(telling ? *telling : warnings.front());
        }
    } catch (const QPDFExc &failure) {
        // What was found before the failure is dropped: the file could not be read at all.
        p->m_names.clear();
        p->m_specs.clear();
        const std::vector<QPDFExc> warnings = p->m_document.getWarnings();
        const QPDFExc *telling = firstTellingWarning(warnings);
        p->m_damage = damageText(telling ? *telling : failure);
    } catch (const std::exception &failure) {
        p->m_names.clear();
        p->m_specs.clear();
        p->m_damage = failure.what();
    }
    return p;
}

std::optional<std::string> QpdfEmbeddedFiles::description(std::size_t index) const
{
    try {
        return nonEmpty(m_specs.at(index)->getDescription());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<std::string> QpdfEmbeddedFiles::mimeType(std::size_t index) const
{
    try {
        QPDFObjectHandle stream = m_specs.at(index)->getEmbeddedFileStream();
        if (!stream.isStream()) {
            return std::nullopt;
        }
        return nonEmpty(QPDFEFStreamObjectHelper(stream).getSubtype());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<std::string> QpdfEmbeddedFiles::decode(std::size_t index, std::size_t limit) const
{
    try {
        QPDFObjectHandle stream = m_specs.at(index)->getEmbeddedFileStream();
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

namespace {

// The offset the last "startxref" of `pdf` names, when it names one.
std::optional<unsigned long long> lastCrossReference(std::string_view pdf)
{
    const std::size_t at = pdf.rfind("startxref");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t i = at + 9;
    while (i < pdf.size() &&
           (pdf[i] == ' ' || pdf[i] == '\r' || pdf[i] == '\n' || pdf[i] == '\t')) {
        ++i;
    }
    unsigned long long offset = 0;
    const std::size_t first = i;
    for (; i < pdf.size() && model::ascii::isDigit(pdf[i]) && i - first < 15; ++i) {
        offset = offset * 10 + static_cast<unsigned long long>(pdf[i] - '0');
    }
    if (i == first || offset >= pdf.size()) {
        return std::nullopt;
    }
    return offset;
}

} // namespace

std::optional<std::string> withoutOutputIntentsByQpdf(std::string_view pdf)
{
    try {
        const std::optional<unsigned long long> previous = lastCrossReference(pdf);
        if (!previous) {
            return std::nullopt;
        }
        QPDF document;
        processQuietly(document, "page text", pdf);
        QPDFObjectHandle root = document.getRoot();
        QPDFObjectHandle trailer = document.getTrailer();
        if (document.isEncrypted() || document.anyWarnings() || !root.isIndirect() ||
            !root.isDictionary() || !root.hasKey("/OutputIntents") ||
            !trailer.getKey("/Size").isInteger()) {
            return std::nullopt;
        }
        QPDFObjectHandle catalog = root.shallowCopy();
        catalog.removeKey("/OutputIntents");
        const QPDFObjGen id = root.getObjGen();

        std::string bytes;
        const std::string body = catalog.unparse();
        bytes.reserve(pdf.size() + body.size() + 256);
        bytes.append(pdf);
        bytes += '\n';
        const std::size_t objectAt = bytes.size();
        bytes += std::to_string(id.getObj()) + ' ' + std::to_string(id.getGen()) + " obj\n";
        bytes += body;
        bytes += "\nendobj\n";
        const std::size_t tableAt = bytes.size();
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu %05d n \n", objectAt, id.getGen());
        bytes += "xref\n" + std::to_string(id.getObj()) + " 1\n" + entry;
        // The new trailer keeps the old one's entries (its /Info and /ID among them) and
        // points back to the previous cross-reference, as any incremental update does.
        QPDFObjectHandle newTrailer = QPDFObjectHandle::newDictionary();
        for (const char *key : {"/Size", "/Root", "/Info", "/ID"}) {
            if (trailer.hasKey(key)) {
                newTrailer.replaceKey(key, trailer.getKey(key));
            }
        }
        newTrailer.replaceKey("/Prev",
                              QPDFObjectHandle::newInteger(static_cast<long long>(*previous)));
        bytes += "trailer\n" + newTrailer.unparse() + "\nstartxref\n" + std::to_string(tableAt) +
                 "\n%%EOF\n";
        return bytes;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace vellora::parser::pdf::detail
