// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_posted_events.h"

#include "host/keft_initializer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

namespace {

// Removes the three kinds of request of `widget` and of every widget
// inside it. Most widgets have only their polish request queued; once it
// is gone, the other two ask and return without a search.
void drop_requests_of_tree(QWidget* widget)
{
    QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
    QCoreApplication::removePostedEvents(widget, QEvent::LayoutRequest);
    QCoreApplication::removePostedEvents(widget, QEvent::MetaCall);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            drop_requests_of_tree(static_cast<QWidget*>(child));
        }
    }
}

bool loop_running()
{
    return QThread::currentThread()->loopLevel() > 0;
}

}  // namespace

/*
 * Qt posts a polish request for every widget it makes, a layout request for
 * every layout that a change invalidates, and the scroll area queues a call
 * to itself that lays out its scroll bars whenever their range changes; for
 * a hidden dialog they do nothing that showing it does not do anyway (a
 * widget is polished and its layouts activated before it shows, and a
 * scroll area lays out its bars when it gets its size). Without a running
 * loop they stay queued, and Qt searches the whole queue for every object
 * destroyed that has events in it and for every layout request posted to
 * such an object: with the requests of all dialogs queued, registering and
 * destroying grow with the square of the number of dialogs.
 *
 * Each removal searches the whole queue, hence the removal while the queue
 * is short. The requests are removed, not delivered: an event delivered to
 * one receiver leaves its entry in the queue until the loop next delivers
 * them all. With a loop running it delivers them as soon as the caller
 * returns; and while the caller is itself inside the delivery of a posted
 * event, Qt keeps removed entries in the queue until that delivery ends, so
 * that taking them back would cost a search of the whole queue per widget
 * and shorten nothing.
 */
void vkt_drop_building_requests(QWidget* widget)
{
    if (!loop_running()) {
        drop_requests_of_tree(widget);
    }
}

void vkt_drop_building_requests(QObject* parent, int first)
{
    if (!loop_running()) {
        vkt_take_back_building_requests(parent, first);
    }
}

bool vkt_building_requests_delivered()
{
    return loop_running();
}

void vkt_take_back_building_requests(QObject* parent, int first)
{
    const QObjectList& children = parent->children();
    for (int i = first; i < children.size(); ++i) {
        if (children.at(i)->isWidgetType()) {
            drop_requests_of_tree(static_cast<QWidget*>(children.at(i)));
        }
    }
}
