// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The module's warnings in the application. The module writes them to its
// logging category "omba.vkt" (a combo box command whose result is not a
// Tcl list, a preset that is not name=value); the application cannot see
// the category object, since it does not link the module, but Qt's message
// handler sees every message with its category's name. While an instance
// lives, the messages of "omba.vkt" written on the application's thread go
// to its sink instead of standard error; every other message goes on to the
// handler that was installed before.

#include <QString>
#include <QtGlobal>

#include <functional>

class VKT_HOST_MODULE_LOG
{
public:
    // Receives a message of "omba.vkt", as the module wrote it.
    using SINK = std::function<void(const QString& message)>;

    // Installs the application's message handler in front of the current one.
    explicit VKT_HOST_MODULE_LOG(SINK sink);
    // Puts the handler that was installed before back.
    ~VKT_HOST_MODULE_LOG();
    VKT_HOST_MODULE_LOG(const VKT_HOST_MODULE_LOG&) = delete;
    VKT_HOST_MODULE_LOG& operator=(const VKT_HOST_MODULE_LOG&) = delete;

    // The module's message without the name of the operation that wrote
    // it: "VKT_COMBOBOX::update_combobox: the result ..." -> "the result ...".
    static QString without_origin(const QString& message);

private:
    // Qt's message handler while an instance lives: a message of "omba.vkt"
    // on the application's thread goes to the newest instance's sink; a
    // message written while that sink runs, or any other message, goes to
    // the handler installed before it.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    SINK m_sink;
    QtMessageHandler m_previous = nullptr;
    VKT_HOST_MODULE_LOG* m_outer = nullptr;  // the instance installed before, if any
    bool m_in_sink = false;

    static VKT_HOST_MODULE_LOG* s_current;
};
