// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Qt's queue of posted events while dialogs are built: what building leaves
// in it for a loop that may never run.

class QObject;
class QWidget;

// Without a running event loop, takes back the polish and layout requests
// and the queued calls that making `widget` and the widgets inside it
// posted to them: they are removed from the queue undelivered; events of
// other kinds, and those of every other object, stay. With a loop running,
// leaves them to it. A dialog calls this as it goes, after its form and
// after each component, while the queue holds a few of them.
void vkt_drop_building_requests(QWidget* widget);

// The same for the children of `parent` from the `first`-th on, and the
// widgets inside them: what was made in `parent` since it had `first`
// children.
void vkt_drop_building_requests(QObject* parent, int first);

// Whether the requests are left to a running event loop, which delivers
// them. Nested loops end before their caller goes on, so the answer stays
// the same while one function builds: a dialog that takes the requests back
// after each of its components asks once.
bool vkt_building_requests_delivered();

// vkt_drop_building_requests(parent, first) for a caller that has asked
// vkt_building_requests_delivered and was told no.
void vkt_take_back_building_requests(QObject* parent, int first);
