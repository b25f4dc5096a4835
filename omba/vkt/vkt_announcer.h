// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Tells a screen reader what changed where the keyboard focus is not: a
// hidden notification of the dialog, which a screen reader speaks each time
// it shows. Qt 5.15 and 6.4 offer no announcement event, and their name and
// description change events carry no text that a reader could speak.

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

class VKT_ANNOUNCER : public QObject
{
    Q_OBJECT

public:
    // An announcer of `window`, in which its notification lives.
    explicit VKT_ANNOUNCER(QWidget* window);
    ~VKT_ANNOUNCER() override;

    // Speaks `text` once the current pass of the event loop is over, or,
    // with `pause_ms`, once nothing else has been asked for that long;
    // a later request replaces an earlier one that was not spoken yet.
    void announce(const QString& text, int pause_ms = 0);
    // Drops a request not spoken yet.
    void cancel();

signals:
    // A text was handed to assistive technology.
    void spoken(const QString& text);

private:
    // Shows the notification anew with the pending text, since a screen
    // reader speaks a notification when it shows; nothing while the window
    // is hidden. The notification has no size and draws nothing.
    void speak();

    QWidget* m_window = nullptr;
    QWidget* m_notification = nullptr;
    QTimer* m_timer = nullptr;
    QString m_pending;
};
