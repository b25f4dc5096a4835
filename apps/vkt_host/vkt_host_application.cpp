// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_application.h"

#include "apps/vkt_host/vkt_host_options.h"

#include "host/zorp_internal_error.h"

#include <cstdio>

// Keeps the application running when the module raises an internal error: the constructor has such
// errors thrown, notify() catches them around an event's delivery, and report() passes their text
// to the reporter or, without one, to standard error.
VKT_HOST_APPLICATION::VKT_HOST_APPLICATION(int& argc, char** argv)
    : QApplication(argc, argv)
{
    ZORP_INTERNAL_ERROR::set_handler(&ZORP_INTERNAL_ERROR::throwing_handler);
    // The English plural forms ("1 dialog", "2 dialogs") of the source
    // texts ("%n dialog(s)"); a translation installed later takes precedence.
    if (m_plurals.load(VKT_HOST_OPTIONS::translation_file(QStringLiteral("en"), QStringLiteral("vkt_host")))) {
        installTranslator(&m_plurals);
    }
}

VKT_HOST_APPLICATION::~VKT_HOST_APPLICATION() = default;

void VKT_HOST_APPLICATION::report(const QString& report) const
{
    if (m_reporter) {
        m_reporter(report);
    } else {
        std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
    }
}

bool VKT_HOST_APPLICATION::has_display()
{
    // Qt knows the name only once the application object exists; before that it is empty and the
    // answer would be true.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool VKT_HOST_APPLICATION::notify(QObject* receiver, QEvent* event)
{
    // Only this exception type stops here; any other passes on to the caller.
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& error) {
        report(QString::fromUtf8(error.what()));
        return true;
    }
}
