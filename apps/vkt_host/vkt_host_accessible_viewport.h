// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What assistive technology learns of the viewport of a scroll area (the
// part of a text box or view that shows its contents): all that Qt tells,
// except that it has the keyboard focus. A viewport passes the focus on
// to its scroll area, and Qt's accessible widget then says that both have
// it; a screen reader meets two objects that claim the focus, the text box
// and an unnamed filler inside it. The scroll area alone says so here.

#include <QAccessibleWidget>

class QObject;
class QString;

class VKT_HOST_ACCESSIBLE_VIEWPORT : public QAccessibleWidget
{
public:
    explicit VKT_HOST_ACCESSIBLE_VIEWPORT(QWidget* viewport);

    QAccessible::State state() const override;

    // Makes Qt use this class for the viewport of every scroll area of the
    // application made from now on; once is enough.
    static void install();

    // The factory that install() hands to Qt: an object of this class for
    // a scroll area's viewport, null (Qt's own) for anything else.
    static QAccessibleInterface* factory(const QString& class_name, QObject* object);
};
