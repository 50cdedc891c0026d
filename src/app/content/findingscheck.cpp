// SPDX-License-Identifier: MIT
#include "app/content/findingscheck.h"

#include "parser/velloradocument.h"

#include <QMetaObject>

#include <variant>

namespace vellora::app::content {

FindingsCheck::FindingsCheck(std::string fileBytes, QObject *parent) : QObject(parent)
{
    m_thread = std::thread([this, bytes = std::move(fileBytes)]() mutable {
        parser::ReadOptions options;
        options.readTerms = false;
        options.checkRules = true;
        auto read = parser::VelloraDocument::fromBytes(std::move(bytes), options);
        std::optional<std::vector<rules::Finding>> findings;
        if (auto *document = std::get_if<parser::VelloraDocument>(&read)) {
            findings = document->findings();
        }
        // Handed over on the UI thread; a call queued for an object already gone is dropped,
        // and the destructor waits for this thread before the object goes.
        QMetaObject::invokeMethod(
            this, [this, found = std::move(findings)]() mutable { take(std::move(found)); },
            Qt::QueuedConnection);
    });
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
