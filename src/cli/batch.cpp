// SPDX-License-Identifier: MIT
#include "batch.h"

#include "dumpjson.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vellora::cli {

using parser::DocumentReadError;
using parser::VelloraDocument;

int exitStatus(const VelloraDocument::ReadResult &read)
{
    if (std::holds_alternative<DocumentReadError>(read)) {
        return exitUnreadable;
    }
    const VelloraDocument &document = std::get<VelloraDocument>(read);
    if (!document.ublInfo()) {
        return exitInvalid;
    }
    const auto &findings = document.findings();
    const bool ruleErrors =
        findings && std::any_of(findings->begin(), findings->end(), [](const auto &finding) {
            return finding.severity == rules::Severity::error;
        });
    return ruleErrors ? exitRuleErrors : exitValid;
}

int combinedStatus(int a, int b)
{
    auto rank = [](int status) { return status == exitRuleErrors ? 1 : status * 2; };
    return rank(a) >= rank(b) ? a : b;
}

void writeRequestedFields(JsonWriter &out, const VelloraDocument &document,
                          const DumpRequest &request)
{
    writeDocumentFields(out, document);
    if (request.withTerms) {
        writeTermsField(out, document);
    }
    if (request.options.checkRules) {
        writeFindings(out, document);
    }
}

namespace {

// The files of one run, handed out in order to the threads that read them, and their text
// put together in order.
class Batch
{
public:
    Batch(std::span<const std::string> files, const DumpRequest &request, unsigned threads,
          const JsonWriter::Sink &sink)
        : m_files(files), m_request(request), m_sink(sink),
          // Two files ahead per thread: a thread that finishes a short file while a long one
          // before it is still being read goes on with the next, and the files done but not
          // yet written out stay few.
          m_entries(std::min<std::size_t>(files.size(), 2 * std::size_t{threads}))
    {}

    // Reads and writes files until none is left to take.
    void work()
    {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(m_mutex);
                m_room.wait(lock, [this] {
                    return m_nextToTake == m_files.size() ||
                           m_nextToTake < m_nextToWrite + m_entries.size();
                });
                if (m_nextToTake == m_files.size()) {
                    return;
                }
                index = m_nextToTake++;
                entry(index) = Entry{};
            }
            dumpOne(index);
        }
    }

    void put(std::string_view text)
    {
        if (m_written && !text.empty() && !m_sink(text)) {
            m_written = false;
        }
    }

    BatchOutcome outcome() const { return {m_status, m_written}; }

private:
    struct Entry
    {
        std::string held; // text made before it was this file's turn to be written out
        bool done = false;
        int status = exitValid;
    };

    Entry &entry(std::size_t index) { return m_entries[index % m_entries.size()]; }

    void dumpOne(std::size_t index)
    {
        const std::string &file = m_files[index];
        int status = exitValid;
        {
            const VelloraDocument::ReadResult read =
                VelloraDocument::fromFile(file, m_request.options);
            status = exitStatus(read);
            JsonWriter out([this, index](std::string_view text) {
                deliver(index, text);
                return true;
            });
            out.resumeArray(index > 0);
            out.beginObject();
            out.key("file");
            out.string(file);
            if (const auto *error = std::get_if<DocumentReadError>(&read)) {
                out.key("error");
                out.string(error->reason);
            } else {
                writeRequestedFields(out, std::get<VelloraDocument>(read), m_request);
            }
            out.endObject();
            out.flush();
        } // the document is taken apart here, on this thread, before the next is read
        std::lock_guard lock(m_mutex);
        Entry &done = entry(index);
        done.done = true;
        done.status = status;
        const std::size_t before = m_nextToWrite;
        // A place not yet taken again still holds the file before it, done.
        while (m_nextToWrite < m_nextToTake && entry(m_nextToWrite).done) {
            Entry &next = entry(m_nextToWrite);
            put(next.held);
            next.held = std::string();
            m_status = combinedStatus(m_status, next.status);
            ++m_nextToWrite;
        }
        if (m_nextToWrite != before) {
            // The file now written next may have text waiting already.
            if (m_nextToWrite < m_nextToTake) {
                Entry &head = entry(m_nextToWrite);
                put(head.held);
                head.held = std::string();
            }
            m_room.notify_all();
        }
    }

    // A piece of file `index`'s text: written out at once when every file before it is,
    // else kept until they are.
    void deliver(std::size_t index, std::string_view text)
    {
        std::lock_guard lock(m_mutex);
        if (index == m_nextToWrite) {
            put(text);
        } else {
            entry(index).held.append(text);
        }
    }

    const std::span<const std::string> m_files;
    const DumpRequest &m_request;
    const JsonWriter::Sink &m_sink;
    std::mutex m_mutex;
    std::condition_variable m_room; // the file written next has moved on
    std::vector<Entry> m_entries;   // file i in m_entries[i % size]
    std::size_t m_nextToTake = 0;
    std::size_t m_nextToWrite = 0;
    int m_status = exitValid;
    bool m_written = true;
};

} // namespace

BatchOutcome dumpFiles(std::span<const std::string> files, const DumpRequest &request,
                       unsigned threads, const JsonWriter::Sink &sink)
{
    Batch batch(files, request, std::max(threads, 1u), sink);
    batch.put("[");
    if (!files.empty()) {
        std::vector<std::jthread> helpers;

        const std::size_t helperCount = std::min<std::size_t>(threads, files.size());
        for (std::size_t i = 1; i < helperCount; ++i) {
            helpers.emplace_back([&batch] { batch.work(); });
        }
        batch.work();
        helpers.clear(); // joins them
        batch.put("\n");
    }
    batch.put("]");
    return batch.outcome();
}

} // namespace vellora::cli
