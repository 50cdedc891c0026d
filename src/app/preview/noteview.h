// SPDX-License-Identifier: MIT
// The centred note the preview shows instead of content: a symbol, a headline, a message.
#pragma once

#include <QWidget>

class QIcon;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vellora::app::preview {

class NoteView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteView)

public:
    enum class SymbolColors
    {
        secondary, // the symbol's shape in the secondary text colour
        own,       // the icon as the theme draws it (the warning triangle is orange)
    };

    // A stack centred in the area, 16 points apart: the symbol at 48 points, the title in the
    // headline font and the message in the body font and secondary colour, lines centred.
    NoteView(const QString &symbol, const QString &title, const QString &message,
             QWidget *parent = nullptr, SymbolColors colors = SymbolColors::secondary);

    QString symbol() const;
    QString title() const;
    QString message() const;

    // A selectable line under the message (an address, a file type); "" removes it.
    void setDetail(const QString &detail);
    QString detail() const;
    // A button under the texts; the note owns it.
    QPushButton *addButton(const QIcon &icon, const QString &text);

private:
    QString m_symbol;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_detail = nullptr;
};

} // namespace vellora::app::preview
