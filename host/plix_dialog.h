// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The host's standard dialog library: the base class of every dialog window
// and the host's icon set.

#include "host/host_export.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <string>

enum PLIX_ICON_ENUM
{
    PLIX_ICON_PUSHPIN = 523,         // a drawn pushpin, for "Keep Open" buttons
    PLIX_ICON_PUSHPIN_PINNED = 524,  // the same pushpin pushed in, for a "Keep Open" that is on
};

// The icon for `icon`; a null QIcon for a value the host has no image for.
// The pushpins (PLIX_ICON_PUSHPIN_PINNED the same pin pushed in) are drawn by
// the host's own code at call time, at 16, 22, 24, 32 and 48 pixels and at
// twice each (44, 64 and 96 besides those already there), for a device pixel
// ratio of 2.
// Without a QGuiApplication (pixmaps cannot be made then) the icon is null.
HOST_EXPORT QIcon plix_get_icon(PLIX_ICON_ENUM icon);

// A QDialog with the host's conventions. The overrides below are the host's
// hooks; they keep QDialog's behaviour and add only what their comments say.
// Help is the host's: F1 and the dialog's Help button ask the help handler.
class HOST_EXPORT PLIX_DIALOG : public QDialog
{
    Q_OBJECT

public:
    explicit PLIX_DIALOG(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PLIX_DIALOG() override;

    void done(int result) override;

    // What the host's help system does for a dialog: shows the help of
    // `dialog`, whose topic is `topic` (its get_help_topic_string()).
    using HELP_HANDLER = std::function<void(PLIX_DIALOG* dialog, const std::string& topic)>;

    // Sets the handler of every dialog's Help; an empty one (the default)
    // leaves Help doing nothing.
    static void set_help_handler(HELP_HANDLER handler);

    // Help for this dialog: calls the handler with the dialog's topic.
    // The Help button (a push button child named "m_help_button") and F1
    // anywhere in the dialog call it.
    void show_help();

protected:
    void childEvent(QChildEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Also ties the Help button, which the dialog's form makes after this
    // base, to show_help.
    void showEvent(QShowEvent* event) override;

    // The help topic of the dialog; the host's help system shows it. The
    // base gives the object name of the dialog.
    virtual std::string get_help_topic_string() const;
};
