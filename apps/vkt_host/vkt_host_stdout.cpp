// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_stdout.h"

#include <cerrno>

namespace {

// The value of a channel option, or empty.
QByteArray channel_option(Tcl_Interp* interp, Tcl_Channel channel, const char* name)
{
    Tcl_DString value;
    Tcl_DStringInit(&value);
    QByteArray text;
    if (Tcl_GetChannelOption(interp, channel, name, &value) == TCL_OK) {
        // The bytes are copied with their length, since Tcl_DStringFree() below releases the
        // string's storage.
        text = QByteArray(Tcl_DStringValue(&value), Tcl_DStringLength(&value));
    }
    Tcl_DStringFree(&value);
    return text;
}

}  // namespace

VKT_HOST_STDOUT::VKT_HOST_STDOUT(Tcl_Interp* interp, SINK sink)
    : m_interp(interp)
    , m_sink(std::move(sink))
{
    // Static, because Tcl keeps the pointer to this table for as long as the channel exists.
    static const Tcl_ChannelType s_type = {
        "vkt_host_stdout",
        TCL_CHANNEL_VERSION_5,
        &VKT_HOST_STDOUT::close_channel,
        &VKT_HOST_STDOUT::input,
        &VKT_HOST_STDOUT::output,
        nullptr,  // seek
        nullptr,  // set option
        nullptr,  // get option
        &VKT_HOST_STDOUT::watch,
        &VKT_HOST_STDOUT::get_handle,
        nullptr,  // close2
        &VKT_HOST_STDOUT::block_mode,
        nullptr,  // flush
        nullptr,  // handler
        nullptr,  // wide seek
        nullptr,  // thread action
        nullptr,  // truncate
    };
    Tcl_Channel below = Tcl_GetStdChannel(TCL_STDOUT);
    if (m_interp == nullptr || below == nullptr) {
        return;
    }
    // Read before stacking: Tcl keeps these options for the whole stack of channels, so setting
    // them below changes them for stdout too.
    m_encoding = channel_option(m_interp, below, "-encoding");
    m_translation = channel_option(m_interp, below, "-translation");
    // Tcl hands `this` back to each callback as its ClientData, so the object must stay at its
    // address while the channel is stacked.
    m_channel = Tcl_StackChannel(m_interp, &s_type, this, TCL_WRITABLE, below);
    if (m_channel != nullptr) {
        Tcl_SetChannelOption(m_interp, m_channel, "-encoding", "utf-8");
        Tcl_SetChannelOption(m_interp, m_channel, "-translation", "lf");
    }
}

VKT_HOST_STDOUT::~VKT_HOST_STDOUT()
{
    if (m_channel == nullptr) {
        return;
    }
    // A copy, since close_channel() sets m_channel to null during the unstacking.
    Tcl_Channel channel = m_channel;
    // Unstacking flushes what Tcl still buffers through output() and
    // then closes the stacked channel.
    Tcl_UnstackChannel(m_interp, channel);
    Tcl_Channel below = Tcl_GetStdChannel(TCL_STDOUT);
    if (below != nullptr) {
        if (!m_encoding.isEmpty()) {
            Tcl_SetChannelOption(m_interp, below, "-encoding", m_encoding.constData());
        }
        if (!m_translation.isEmpty()) {
            Tcl_SetChannelOption(m_interp, below, "-translation", m_translation.constData());
        }
    }
}

void VKT_HOST_STDOUT::hand_over_pending()
{
    if (!m_pending.isEmpty()) {
        // The bytes are taken out before the sink runs, so that they cannot be handed over a
        // second time.
        const QString line = QString::fromUtf8(m_pending);
        m_pending.clear();
        m_sink(line);
    }
}

// Called when the channel is unstacked, or closed with the whole stdout.
int VKT_HOST_STDOUT::close_channel(ClientData data, Tcl_Interp*)
{
    auto* self = static_cast<VKT_HOST_STDOUT*>(data);
    // The sink gets the unfinished line first; the null channel then tells the destructor, watch()
    // and get_handle() that nothing is stacked any more.
    self->hand_over_pending();
    self->m_channel = nullptr;
    return 0;
}

int VKT_HOST_STDOUT::input(ClientData, char*, int, int* error_code)
{
    *error_code = EINVAL;
    return -1;
}

int VKT_HOST_STDOUT::output(ClientData data, const char* buffer, int size, int*)
{
    auto* self = static_cast<VKT_HOST_STDOUT*>(data);
    // A write may end inside a line or even inside a multi-byte character. Bytes are therefore
    // collected and decoded only up to a line feed, which is never part of a longer UTF-8
    // sequence.
    self->m_pending.append(buffer, size);
    int start = 0;
    // With "ab" pending and "c", line feed, "d", line feed, "e" written, the sink gets "abc" (end
    // 3) and "d" (end 5); start is then 6 and "e" stays pending.
    for (int end = self->m_pending.indexOf('\n'); end >= 0; end = self->m_pending.indexOf('\n', start)) {
        self->m_sink(QString::fromUtf8(self->m_pending.constData() + start, end - start));
        start = end + 1;
    }
    self->m_pending.remove(0, start);
    // A smaller count would make Tcl offer the remaining bytes again, although they are already in
    // m_pending.
    return size;
}

// Events on stdout (fileevent) are those of the channel below.
void VKT_HOST_STDOUT::watch(ClientData data, int mask)
{
    auto* self = static_cast<VKT_HOST_STDOUT*>(data);
    if (self->m_channel == nullptr) {
        return;
    }
    Tcl_Channel below = Tcl_GetStackedChannel(self->m_channel);
    Tcl_DriverWatchProc* below_watch = Tcl_ChannelWatchProc(Tcl_GetChannelType(below));
    if (below_watch != nullptr) {
        below_watch(Tcl_GetChannelInstanceData(below), mask);
    }
}

int VKT_HOST_STDOUT::get_handle(ClientData data, int direction, ClientData* handle)
{
    auto* self = static_cast<VKT_HOST_STDOUT*>(data);
    if (self->m_channel == nullptr) {
        return TCL_ERROR;
    }
    // The handle is that of the channel below, so what is written straight to it does not pass
    // through output().
    return Tcl_GetChannelHandle(Tcl_GetStackedChannel(self->m_channel), direction, handle);
}

int VKT_HOST_STDOUT::block_mode(ClientData, int)
{
    // Both modes are accepted with nothing to switch, as output() takes all bytes at once.
    return 0;
}
