// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The application object. Internal errors of the module are thrown by the
// host's throwing handler; one that is raised while Qt delivers an event (a
// click, a key, a timer) ends in notify(), where it is handed to the
// reporter, and the event loop goes on.

#include <QApplication>
#include <QTranslator>

#include <functional>

class VKT_HOST_APPLICATION : public QApplication
{
    Q_OBJECT

public:
    using REPORTER = std::function<void(const QString& report)>;

    // Installs ZORP_INTERNAL_ERROR's throwing handler.
    VKT_HOST_APPLICATION(int& argc, char** argv);
    ~VKT_HOST_APPLICATION() override;

    // Who shows the reports; until one is set they go to standard error.
    void set_reporter(REPORTER reporter) { m_reporter = std::move(reporter); }

    // Shows a report through the reporter.
    void report(const QString& report) const;

    // Whether windows can be seen: false for the offscreen and minimal
    // platforms, on which the application runs headless.
    static bool has_display();

    // Delivers an event as QApplication does and returns what the receiver
    // returned; an internal error raised during the delivery is reported,
    // nothing of it leaves, and the answer is then true, since the event has
    // been dealt with by reporting it.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    REPORTER m_reporter;
    QTranslator m_plurals;
};
