// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What the suites of the host application share: a fresh window over the
// module and a temporary folder for every test, and the application object,
// the interpreter and the module, as vkt_host makes them, for a whole suite.
// Keys and clicks go through the application object, so that an internal
// error raised inside the event loop takes the path that it takes in
// vkt_host.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_console_input.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_options.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_translations.h"
#include "apps/vkt_host/vkt_host_watch.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/wexl.h"
#include "tests/support/vkt_host_setup.h"
#include "tests/support/vkt_test_scopes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include <tcl.h>

#include <cstdio>
#include <memory>

namespace vkt_host_test {

// The module that run() loaded.
VKT_HOST_MODULE* module();

// Runs `test` with the application object, the interpreter and the module.
int run(QObject& test, int argc, char** argv);

}  // namespace vkt_host_test

inline void write_file(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

// A tasks file with one subsystem holding `dialogs`.
inline QByteArray tasks(const QByteArray& subsystem, const QByteArray& dialogs, const QByteArray& source = QByteArray())
{
    const QByteArray attribute = source.isEmpty() ? QByteArray() : " source=\"" + source + "\"";
    return "<tasks" + attribute + ">\n<subsystem name=\"" + subsystem + "\">\n" + dialogs + "</subsystem>\n</tasks>\n";
}

// The line edit of the dialog's first field (the preview line is not one).
inline QLineEdit* field_line(QWidget* dialog)
{
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (line->objectName() != QLatin1String("tcl_command_line_edit")) {
            return line;
        }
    }
    return nullptr;
}

// Types `keys` into the console's input: '\n' is Enter, '^' Shift+Enter,
// any other character itself.
inline void type_keys(QWidget* input, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\n')) {
            QTest::keyClick(input, Qt::Key_Return);
        } else if (key == QLatin1Char('^')) {
            QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(input, QString(key));
        }
    }
}

// The name that assistive technology reads for `widget`.
inline QString accessible_name(QWidget* widget)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

inline int dialog_windows(QWidget* window)
{
    int count = 0;
    for (QObject* child : window->children()) {
        count += child->inherits("VKT_DIALOG_BOX") ? 1 : 0;
    }
    return count;
}

class VKT_HOST_FIXTURE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

protected:
    QString path(const char* name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    QString output() const { return m_window->console()->output_text(); }
    void load(const QStringList& files);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VKT_HOST_WINDOW> m_window;
};
