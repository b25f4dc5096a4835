// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_module_log.h"

#include "omba/vkt/vkt_object_names.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <cstring>

// Diverts one logging category's messages to a callback through Qt's process-wide message handler.
// That handler is a plain function without user data, so s_current tells handle() which instance
// to serve. The constructor saves the former handler and instance and the destructor puts both
// back, so instances must end in reverse order of creation.
VKT_HOST_MODULE_LOG* VKT_HOST_MODULE_LOG::s_current = nullptr;

VKT_HOST_MODULE_LOG::VKT_HOST_MODULE_LOG(SINK sink)
    : m_sink(std::move(sink))
    , m_outer(s_current)
{
    // Set before the handler is installed, so that handle() finds an instance from its first call.
    s_current = this;
    m_previous = qInstallMessageHandler(&VKT_HOST_MODULE_LOG::handle);
}

VKT_HOST_MODULE_LOG::~VKT_HOST_MODULE_LOG()
{
    qInstallMessageHandler(m_previous);
    s_current = m_outer;
}

QString VKT_HOST_MODULE_LOG::without_origin(const QString& message)
{
    static const QRegularExpression s_origin(QStringLiteral("^[A-Z_]+::[a-z_]+: "));
    QString text = message;
    return text.remove(s_origin);
}

void VKT_HOST_MODULE_LOG::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    VKT_HOST_MODULE_LOG* self = s_current;
    if (self == nullptr) {
        return;
    }
    // The thread test needs the application object; a message written while none exists goes to
    // m_previous.
    const bool ours = context.category != nullptr
                      && std::strcmp(context.category, vkt_object_names::k_log_category) == 0
                      && QCoreApplication::instance() != nullptr
                      && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (!ours || self->m_in_sink || !self->m_sink) {
        self->m_previous(type, context, message);
        return;
    }
    self->m_in_sink = true;
    self->m_sink(message);
    self->m_in_sink = false;
}
