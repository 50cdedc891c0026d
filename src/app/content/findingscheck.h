// SPDX-License-Identifier: MIT
// The EN 16931 check of an open document, run on a thread of its own.
#pragma once

#include "rules/check.h"

#include <QObject>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vellora::app::content {

// Reads a copy of the file's bytes again with the rule check and keeps its findings; the UI
// thread goes on meanwhile. A large invoice takes a noticeable moment, which is why the
// window does not read the rules with the document itself.
class FindingsCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindingsCheck)

public:
    // Starts checking `fileBytes` at once.
    explicit FindingsCheck(std::string fileBytes, QObject *parent = nullptr);
    // Waits for a check still running: it reads only its own copy, so that is short.
    ~FindingsCheck() override;

    bool isFinished() const { return m_finished; }
    // The findings once finished; nullopt before, and when the bytes held no invoice.
    const std::optional<std::vector<rules::Finding>> &findings() const { return m_findings; }
    // The findings, once the check is done: waits for it when it still runs (printing and
    // exporting need them now). finished() still comes later, from the event loop.
    const std::optional<std::vector<rules::Finding>> &waitForFindings();

signals:
    void finished();

private:
    void take(std::optional<std::vector<rules::Finding>> findings);

    bool m_finished = false;
    std::optional<std::vector<rules::Finding>> m_findings;
    // Written by the thread only; read once it has ended.
    std::optional<std::vector<rules::Finding>> m_result;
    std::thread m_thread;
};

} // namespace vellora::app::content
