// SPDX-License-Identifier: BSD-3-Clause
// The watch: a changed tasks file or Tcl file registers again, the same
// content does not; a file that comes or goes is a change, and a save by
// rename or during a reload is not missed.

#include "tests/app/host_fixture.h"

class TST_VKT_HOST_WATCH : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void watch_reloads_on_change_data();
    void watch_reloads_on_change();
    void watch_ignores_the_same_content();
    void watch_sees_a_file_come_or_go_empty_data();
    void watch_sees_a_file_come_or_go_empty();
    void watch_survives_a_rename_of_the_same_content();
    void watch_sees_a_write_during_a_reload();
};

void TST_VKT_HOST_WATCH::watch_reloads_on_change_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("written in place, three times quickly") << "in place";
    QTest::newRow("saved by rename") << "rename";
    QTest::newRow("the Tcl file changed") << "source";
}

// --watch registers the files again when one changes, however the editor
// saves it, and once for writes in quick succession; an open dialog opens
// again, newly built, where it stood. A second change is seen as well, so
// the watch survives a file that a rename replaced.
void TST_VKT_HOST_WATCH::watch_reloads_on_change()
{
    QFETCH(QString, how);

    const QString file = path("tasks.xml");
    write_file(path("procs.tcl"), "set ::host_test_version 1\n");
    auto definition = [](int version) {
        return tasks("watched",
                     "<dialog id=\"d\" pushpin=\"true\"><title>Version " + QByteArray::number(version)
                         + "</title><field default=\"v" + QByteArray::number(version)
                         + "\">F</field>"
                           "<tcl>say %1</tcl></dialog>\n",
                     "procs.tcl");
    };
    write_file(file, definition(1));
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();
    QVERIFY(watch.watched_paths().contains(QFileInfo(path("procs.tcl")).absoluteFilePath()));

    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("vkt_open_dialog -s watched -n d -p {F=typed}")), TCL_OK);
    QPointer<QWidget> before = tasks->dialog_widget(QStringLiteral("watched"), QStringLiteral("d"));
    QVERIFY(before->isVisible());
    before->move(40, 50);
    const QPoint position = before->pos();

    auto change = [&](int version) {
        if (how == QLatin1String("in place")) {
            // The watcher sees each write; they come closer together than
            // the time the files must settle.
            write_file(file, definition(version * 10));
            QTest::qWait(VKT_HOST_WATCH::k_settle_milliseconds / 10);
            write_file(file, definition(version * 10 + 1));
            QTest::qWait(VKT_HOST_WATCH::k_settle_milliseconds / 10);
            write_file(file, definition(version));
        } else if (how == QLatin1String("rename")) {
            write_file(path("tasks.xml.new"), definition(version));
            QVERIFY(std::rename(qPrintable(path("tasks.xml.new")), qPrintable(file)) == 0);
        } else {
            write_file(path("procs.tcl"), "set ::host_test_version " + QByteArray::number(version) + "\n");
        }
    };
    const int expected_title = how == QLatin1String("source") ? 1 : 2;
    change(2);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
    QTest::qWait(3 * VKT_HOST_WATCH::k_settle_milliseconds);
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(reloads.at(0).at(0).toStringList(),
             QStringList{QFileInfo(how == QLatin1String("source") ? path("procs.tcl") : file).absoluteFilePath()});
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title, QStringLiteral("Version %1").arg(expected_title));
    QCOMPARE(QString::fromUtf8(Tcl_GetVar(wexl_get_interpreter(), "::host_test_version", TCL_GLOBAL_ONLY)),
             how == QLatin1String("source") ? QStringLiteral("2") : QStringLiteral("1"));

    QWidget* after = tasks->dialog_widget(QStringLiteral("watched"), QStringLiteral("d"));
    QVERIFY(after != nullptr);
    QVERIFY(after != before);
    QVERIFY(after->isVisible());
    QCOMPARE(after->pos(), position);
    QCOMPARE(tasks->current_dialog(), after);
    QTRY_VERIFY(before == nullptr);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("::vkt_host::preview")), TCL_OK);
    QVERIFY2(output().endsWith(QStringLiteral("=> say v%1").arg(expected_title)), qPrintable(output()));

    change(3);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 2, 5000);
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title,
             QStringLiteral("Version %1").arg(how == QLatin1String("source") ? 1 : 3));
}

// A file written again with the content it had is no change.
void TST_VKT_HOST_WATCH::watch_ignores_the_same_content()
{
    const QString file = path("tasks.xml");
    const QByteArray content = tasks("same", "<dialog id=\"d\"><tcl>go</tcl></dialog>\n");
    write_file(file, content);
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();

    write_file(file, content);
    write_file(path("unrelated.txt"), "beside it\n");
    QTest::qWait(4 * VKT_HOST_WATCH::k_settle_milliseconds);
    QCOMPARE(reloads.count(), 0);
    write_file(file, content + "<!-- edited -->\n");
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
}

void TST_VKT_HOST_WATCH::watch_sees_a_file_come_or_go_empty_data()
{
    QTest::addColumn<QString>("changed");    // the file that comes or goes
    QTest::addColumn<bool>("there_before");  // empty before and removed, or missing before and made empty

    QTest::newRow("an empty tasks file removed") << "tasks.xml" << true;
    QTest::newRow("a missing tasks file made empty") << "tasks.xml" << false;
    QTest::newRow("an empty Tcl file removed") << "procs.tcl" << true;
    QTest::newRow("a missing Tcl file made empty") << "procs.tcl" << false;
}

// A file that is empty and then gone, or gone and then empty, has changed,
// though both read as no bytes: vkt_host registers again and says so.
void TST_VKT_HOST_WATCH::watch_sees_a_file_come_or_go_empty()
{
    QFETCH(QString, changed);
    QFETCH(bool, there_before);

    const QString file = path("tasks.xml");
    const QString changing = m_folder->filePath(changed);
    write_file(file, tasks("empty", "<dialog id=\"d\"><tcl>go</tcl></dialog>\n", "procs.tcl"));
    write_file(path("procs.tcl"), "set ::host_test_sourced 1\n");
    if (there_before) {
        write_file(changing, QByteArray());
    } else {
        QVERIFY(QFile::remove(changing));
    }
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();

    if (there_before) {
        QVERIFY(QFile::remove(changing));
    } else {
        write_file(changing, QByteArray());
    }
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
    QCOMPARE(reloads.at(0).at(0).toStringList(), QStringList{QFileInfo(changing).absoluteFilePath()});
}

// A save by rename that leaves the content as it was is no reload, but the
// file that the rename put in place is watched: a later write in place,
// which only a watch of the file itself reports, reloads.
void TST_VKT_HOST_WATCH::watch_survives_a_rename_of_the_same_content()
{
    const QString file = path("tasks.xml");
    const QByteArray content = tasks("renamed", "<dialog id=\"d\"><title>Before</title><tcl>go</tcl></dialog>\n");
    write_file(file, content);
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); }, [this]() { m_window->reload(); });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();

    write_file(path("tasks.xml.new"), content);
    QVERIFY(std::rename(qPrintable(path("tasks.xml.new")), qPrintable(file)) == 0);
    QTest::qWait(4 * VKT_HOST_WATCH::k_settle_milliseconds);
    QCOMPARE(reloads.count(), 0);

    write_file(file, ::tasks("renamed", "<dialog id=\"d\"><title>After</title><tcl>go</tcl></dialog>\n"));
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 5000);
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title, QStringLiteral("After"));
}

// A save that comes while the files are being registered again, here an
// in-place write right after a save by rename, makes one more reload: the
// file is watched again before it is read.
void TST_VKT_HOST_WATCH::watch_sees_a_write_during_a_reload()
{
    const QString file = path("tasks.xml");
    auto version = [](const char* title) {
        return tasks("busy", "<dialog id=\"d\"><title>" + QByteArray(title) + "</title><tcl>go</tcl></dialog>\n");
    };
    write_file(file, version("First"));
    load({file});
    VKT_HOST_TASKS* tasks = m_window->tasks();
    int reloaded = 0;
    VKT_HOST_WATCH watch([tasks]() { return tasks->watched_files(); },
                         [&]() {
                             m_window->reload();
                             if (++reloaded == 1) {
                                 write_file(file, version("Third"));
                             }
                         });
    QSignalSpy reloads(&watch, &VKT_HOST_WATCH::reloading);
    QVERIFY(reloads.isValid());
    watch.start();

    write_file(path("tasks.xml.new"), version("Second"));
    QVERIFY(std::rename(qPrintable(path("tasks.xml.new")), qPrintable(file)) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 2, 5000);
    QCOMPARE(tasks->subsystems().at(0).dialogs.at(0).title, QStringLiteral("Third"));
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_WATCH test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_watch.moc"
