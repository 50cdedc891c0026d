// SPDX-License-Identifier: MIT
#include "app/content/findingscheck.h"

#include "parser/velloradocument.h"

#include <QMetaObject>

namespace vellora::app::content {

FindingsCheck::FindingsCheck(std::string fileBytes, QObject *parent) : QObject(parent)
{
    m_thread = std::thread([this, bytes = std::move(fileBytes)]() mutable {
        m_result = parser::findingsOf(std::move(bytes));
        // Handed over on the UI thread; a call queued for an object already gone is dropped,
        // and the destructor waits for this thread before the object goes.
        QMetaObject::invokeMethod(
            this, [this] { take(m_result); }, Qt::QueuedConnection);
    });
}

const std::optional<std::vector<rules::Finding>> &FindingsCheck::waitForFindings()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_result;
}

FindingsCheck::~FindingsCheck()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void FindingsCheck::take(std::optional<std::vector<rules::Finding>> findings)
{
    m_findings = std::move(findings);
    m_finished = true;
    emit finished();
}

} // namespace vellora::app::content
