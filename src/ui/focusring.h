// SPDX-License-Identifier: MIT
// A ring around the control that has the keyboard focus, whatever the style draws.
#pragma once

#include <QPointer>
#include <QWidget>

class QApplication;

namespace vellora::ui {

// Drawn over the focused control's edge, two pixels wide in the theme's blue (3:1 and more
// on light and dark backgrounds); it follows the focus from control to control and lets
// every mouse event through. Styles such as Fusion barely mark a focused tool button or list.
class FocusRing final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusRing)

public:
    // Starts following the focus in `application`; once is enough.
    static void install(QApplication &application);

    // The ring on show now, or nullptr when no control has the focus.
    static FocusRing *current();
    QWidget *target() const { return parentWidget(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *target);
    static void follow(QWidget *now);
};

} // namespace vellora::ui
