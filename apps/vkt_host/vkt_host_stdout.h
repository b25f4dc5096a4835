// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What Tcl code writes to standard output (`puts` without a channel, or
// `puts stdout`) as lines for the application's console, which shows them
// and, like all its lines, writes them to standard output and the log. A
// channel stacked on Tcl's stdout takes the bytes, encoded as UTF-8 with
// plain line feeds, and hands over each complete line; nothing passes on
// to the stdout below it, so that no line is written twice.

#include <QByteArray>
#include <QString>

#include <tcl.h>

#include <functional>

class VKT_HOST_STDOUT
{
public:
    // Receives one line, without its line feed.
    using SINK = std::function<void(const QString& line)>;

    // Stacks the channel on the standard output of `interp`; does nothing
    // when the process has no standard output channel.
    VKT_HOST_STDOUT(Tcl_Interp* interp, SINK sink);
    // Takes the channel away again and gives stdout back its encoding and
    // line ends. A last line without a line feed goes to the sink first.
    ~VKT_HOST_STDOUT();
    VKT_HOST_STDOUT(const VKT_HOST_STDOUT&) = delete;
    VKT_HOST_STDOUT& operator=(const VKT_HOST_STDOUT&) = delete;

private:
    static int close_channel(ClientData data, Tcl_Interp* interp);
    static int input(ClientData data, char* buffer, int size, int* error_code);
    // Takes the bytes that Tcl writes, all of them (returns `size`): every
    // line feed ends a line, which goes to the sink; the rest waits for the
    // next write.
    static int output(ClientData data, const char* buffer, int size, int* error_code);
    static void watch(ClientData data, int mask);
    static int get_handle(ClientData data, int direction, ClientData* handle);
    static int block_mode(ClientData data, int mode);
    void hand_over_pending();

    Tcl_Interp* m_interp;
    SINK m_sink;
    Tcl_Channel m_channel = nullptr;  // the stacked channel while it is stacked
    QByteArray m_pending;             // the bytes after the last line feed
    QByteArray m_encoding;            // of stdout before
    QByteArray m_translation;
};
