// SPDX-License-Identifier: BSD-3-Clause
// The name-picker library, loaded through the host's loader the way a field
// loads it on every click, and driven without a person.

#include "tests/support/vkt_test_support.h"

#include "host/dask_drl.h"
#include "host/lom_stev/lom_stev.h"
#include "host/wexl.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTranslator>

#include <dlfcn.h>
#include <tcl.h>

#include <functional>

namespace {

// What the driver does in the open picker.
struct ACTIONS
{
    // Typed into the filter before `shown` is read. An empty text is set too, and must leave all
    // names visible.
    QString filter;
    QStringList select;  // names to select, in this order
    // True presses OK, false presses Cancel.
    bool accept = true;
    QString png;  // when set, the window is rendered to this file
};

// What the driver saw in the open picker.
struct SEEN
{
    // Stays false when no modal window appears, and also when the one that does has another object
    // name.
    bool found = false;
    QString title;
    // Read before the filter is applied.
    QStringList all;
    QStringList shown;  // after the filter
    bool has_filter = false;
    bool has_buttons = false;
    bool multi_selection = false;
    QString filter_name;  // the accessible names of the filter and the list
    QString list_name;
    QStringList labels;  // the texts of the labels, with the buddy's object name: "text>buddy"
};

QString accessible_name(QWidget* widget)
{
    // The result is a null string when Qt has no accessible interface for the widget.
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface != nullptr ? interface->text(QAccessible::Name) : QString();
}

/*
 * drive_picker --
 *	Arranges for the next modal window to be driven: waits for it, reads
 *	it, applies the filter, selects names and presses OK or Cancel.
 *
 * Side effects:
 *	A timer that ends the modal window; *seen is filled in.
 */
void drive_picker(const ACTIONS& actions, SEEN* seen)
{
    // Both objects are shared because the lambda runs from the event loop after this function has
    // returned.
    auto attempts = std::make_shared<int>(0);
    // The lambda captures the pointer to the function that holds it, so that it can schedule
    // itself again. This cycle keeps it alive between attempts.
    auto step = std::make_shared<std::function<void()>>();
    *step = [actions, seen, attempts, step]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            // Looks again every 10 ms, up to 200 times, so a window may take about two seconds to
            // appear.
            if (++*attempts < 200) {
                QTimer::singleShot(10, *step);
            }
            return;
        }
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("lom_stev_names"));
        auto* filter = modal->findChild<QLineEdit*>(QStringLiteral("lom_stev_filter"));
        auto* buttons = modal->findChild<QDialogButtonBox*>(QStringLiteral("lom_stev_buttons"));
        // Reading goes on even when the name is wrong, since whatever modal window is open still
        // has to be closed for the test to continue.
        seen->found = modal->objectName() == QLatin1String("lom_stev_picker");
        seen->title = modal->windowTitle();
        seen->has_filter = filter != nullptr;
        seen->has_buttons = buttons != nullptr;
        seen->filter_name = filter != nullptr ? accessible_name(filter) : QString();
        seen->list_name = list != nullptr ? accessible_name(list) : QString();
        for (QLabel* label : modal->findChildren<QLabel*>()) {
            seen->labels.append(label->text() + QLatin1Char('>')
                                + (label->buddy() != nullptr ? label->buddy()->objectName() : QString()));
        }
        if (list != nullptr) {
            seen->multi_selection = list->selectionMode() == QAbstractItemView::MultiSelection;
            // Counts hidden rows too, and runs before the filter is set, so `all` holds the full
            // list of candidates.
            for (int row = 0; row < list->count(); ++row) {
                seen->all.append(list->item(row)->text());
            }
            if (filter != nullptr) {
                // Signals within one thread are delivered directly, so the rows are already hidden
                // or shown when the next loop reads them.
                filter->setText(actions.filter);
            }
            for (int row = 0; row < list->count(); ++row) {
                if (!list->item(row)->isHidden()) {
                    seen->shown.append(list->item(row)->text());
                }
            }
            for (const QString& name : actions.select) {
                // The search goes by text and finds hidden rows too. A name that occurs twice
                // gives two items, and both are selected.
                const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
                for (QListWidgetItem* item : items) {
                    item->setSelected(true);
                }
            }
        }
        // Rendered after filtering and selecting, and before the button closes the window, so the
        // picture shows the driven state.
        if (!actions.png.isEmpty()) {
            modal->grab().save(actions.png);
        }
        QPushButton* button = nullptr;
        if (buttons != nullptr) {
            // Stays null when the box lacks the wanted button, which leads to the plain close
            // below.
            button = buttons->button(actions.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        }
        if (button != nullptr) {
            button->click();
        } else {
            // The window must end in any case. Otherwise its modal loop would keep the test from
            // ever returning.
            modal->close();
        }
        // The running lambda is the copy that the timer took, so the shared one can be emptied
        // here without destroying code in use.
        step->operator=(nullptr);  // ends the self-reference
    };
    // Fires on the next turn of the event loop, which is the one the modal window runs.
    // drive_picker therefore has to be called before the picker, whose call blocks.
    QTimer::singleShot(0, *step);
}

// Replaces the Tcl command that supplies the names. With a null script the command is left
// undefined, a case that the picker must cope with.
void set_candidates(const char* script)
{
    std::string result;
    // The namespace must exist before a proc can be defined in it. The catch covers the first
    // call, when there is no command to remove yet.
    QCOMPARE(wexl_post("namespace eval ::lom_stev {}; catch {rename ::lom_stev::candidates {}}", true, &result),
             TCL_OK);
    if (script != nullptr) {
        QCOMPARE(wexl_post(script, true, &result), TCL_OK);
    }
}

bool picker_is_mapped()
{
    const QByteArray path = QByteArray(VKT_LIBRARY_DIR) + "/liblom_stev" VKT_NAME_SUFFIX ".so";
    // RTLD_NOLOAD loads nothing: it gives a handle when the library is in the process already,
    // else null.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this call the check
    // itself would keep the library mapped.
    dlclose(handle);
    return true;
}

/*
 * pick --
 *	One click's worth: loads the picker library, runs the picker over
 *	`parent` with `names`, unloads the library.
 *
 * Results:
 *	The picker's return value, or -1 when the library or function was
 *	not found (the loader's text is then in dask_drl_get_error()).
 */
int pick(QWidget* parent, QStringList* names)
{
    // The library is requested under a .dll name, while picker_is_mapped() looks for the .so file.
    // Getting from one to the other is the loader's work.
    DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
    if (handle == nullptr) {
        return -1;
    }
    // The lookup returns an untyped address, so nothing but this cast ties it to a signature. The
    // type must match the library's function exactly.
    auto picker = reinterpret_cast<STEV_DYN_WIMLO_DIALOG_WIDGET>(
        dask_drl_find_function(handle, "stev_dyn_wimlo_dialog_widget"));
    if (picker == nullptr) {
        // This way out gives the handle back too, so a missing function does not leave the library
        // loaded.
        dask_drl_unload(handle);
        return -1;
    }
    const int count = picker(parent, names);
    // Unloading has to wait until the picker has returned, since its code lies in the library.
    dask_drl_unload(handle);
    return count;
}

}  // namespace

class TST_LOM_STEV : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void picks_names_data();
    void picks_names();
    void candidates_come_from_tcl_data();
    void candidates_come_from_tcl();
    void no_list_shows_nothing();
    void window_gone_and_library_unloaded();
    void hundred_clicks_in_a_row();
    void render_picker();
    void names_and_texts_data();
    void names_and_texts();
};

void TST_LOM_STEV::init()
{
    // Runs before each test and each data row, because some tests replace or remove the command.
    // The five names include one with a blank and two that differ in case at the start.
    set_candidates("proc ::lom_stev::candidates {} { return {alpha beta gamma {delta epsilon} Alphorn} }");
}

void TST_LOM_STEV::picks_names_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("chosen");

    const QStringList all = {"alpha", "beta", "gamma", "delta epsilon", "Alphorn"};
    QTest::newRow("one name") << "" << QStringList{"beta"} << true << all << QStringList{"beta"};
    // Selected as gamma, then alpha, but returned as alpha, gamma: the order of the list decides,
    // not the order of the clicks.
    QTest::newRow("in the list's order") << "" << QStringList{"gamma", "alpha"} << true << all
                                         << QStringList{"alpha", "gamma"};
    QTest::newRow("name with a blank") << "" << QStringList{"delta epsilon"} << true << all
                                       << QStringList{"delta epsilon"};
    QTest::newRow("none selected") << "" << QStringList() << true << all << QStringList();
    // Two names are selected when Cancel is pressed, and neither may reach the caller.
    QTest::newRow("cancel gives none") << "" << QStringList{"alpha", "beta"} << false << all << QStringList();
    // "ALPH" keeps both alpha and Alphorn visible, so case is ignored in the filter as well as in
    // the name.
    QTest::newRow("filter ignores case") << "ALPH" << QStringList{"Alphorn"} << true << QStringList{"alpha", "Alphorn"}
                                         << QStringList{"Alphorn"};
    // "psi" sits in the middle of "epsilon", so the filter is not tied to the start of a name.
    QTest::newRow("filter inside a name") << "psi" << QStringList{"delta epsilon"} << true
                                          << QStringList{"delta epsilon"} << QStringList{"delta epsilon"};
    QTest::newRow("filter matching nothing") << "zzz" << QStringList() << true << QStringList() << QStringList();
}

void TST_LOM_STEV::picks_names()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, select);
    QFETCH(bool, accept);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, chosen);

    QWidget parent;
    parent.show();
    // An entry that is there beforehand shows that the picker appends to the list and does not
    // replace it.
    QStringList names = {"kept"};
    SEEN seen;
    drive_picker(ACTIONS{filter, select, accept, QString()}, &seen);
    const int count = pick(&parent, &names);

    // -1 means that the library or function was not found. Zero is a valid count, for Cancel or an
    // empty choice.
    QVERIFY2(count >= 0, dask_drl_get_error());
    QVERIFY(seen.found);
    QVERIFY(seen.has_filter && seen.has_buttons && seen.multi_selection);
    QCOMPARE(seen.shown, shown);
    // The count covers the added names alone: for "one name" it is 1, while `names` then holds two
    // entries.
    QCOMPARE(count, chosen.size());
    QCOMPARE(names, QStringList{"kept"} + chosen);
}

void TST_LOM_STEV::candidates_come_from_tcl_data()
{
    QTest::addColumn<QString>("script");  // empty: no command defined
    QTest::addColumn<QStringList>("all");

    // The result is read as a Tcl list, so the braces keep "y z" together as one name.
    QTest::newRow("list") << "proc ::lom_stev::candidates {} { return {x {y z}} }" << QStringList{"x", "y z"};
    QTest::newRow("utf-8 names") << QString::fromUtf8("proc ::lom_stev::candidates {} { return {Größe Ähre} }")
                                 << QStringList{QString::fromUtf8("Größe"), QString::fromUtf8("Ähre")};
    QTest::newRow("empty result") << "proc ::lom_stev::candidates {} { return {} }" << QStringList();
    // An empty script makes the test pass a null pointer, and set_candidates() then leaves the
    // command undefined.
    QTest::newRow("not defined") << "" << QStringList();
    // A failing command, like a result that is no list, gives an empty picker: the test still
    // expects the window to open.
    QTest::newRow("command fails") << "proc ::lom_stev::candidates {} { error broken }" << QStringList();
    QTest::newRow("result not a list") << "proc ::lom_stev::candidates {} { return \"a \\{b\" }" << QStringList();
}

void TST_LOM_STEV::candidates_come_from_tcl()
{
    QFETCH(QString, script);
    QFETCH(QStringList, all);

    // Kept in a variable so that the pointer passed on the next line stays valid during the call.
    const QByteArray text = script.toUtf8();
    set_candidates(script.isEmpty() ? nullptr : text.constData());
    QStringList names;
    SEEN seen;
    // Selects all the expected names and presses OK, so that each one is checked both on display
    // and on its way back to the caller.
    drive_picker(ACTIONS{QString(), all, true, QString()}, &seen);
    const int count = pick(nullptr, &names);

    QVERIFY(seen.found);
    QCOMPARE(seen.all, all);
    QCOMPARE(count, all.size());
    QCOMPARE(names, all);
}

void TST_LOM_STEV::no_list_shows_nothing()
{
    SEEN seen;
    // With no list to fill, the picker must return at once. No driver is waiting here, so a window
    // opened by mistake would block the test.
    QCOMPARE(pick(nullptr, nullptr), 0);
    QVERIFY(!seen.found);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TST_LOM_STEV::window_gone_and_library_unloaded()
{
    // The library must not be mapped beforehand, or the check after the click would prove nothing.
    QVERIFY(!picker_is_mapped());
    // Counted before `parent` is made, which is why the last check allows for one widget more.
    const int widgets_before = QApplication::allWidgets().size();
    QWidget parent;
    QStringList names;
    SEEN seen;
    drive_picker(ACTIONS{QString(), QStringList{"beta"}, true, QString()}, &seen);
    QCOMPARE(pick(&parent, &names), 1);

    // The names outlive the library that made them.
    QVERIFY(!picker_is_mapped());
    QCOMPARE(names, QStringList{"beta"});
    // Makes a new string out of the returned characters, which forces a read of them. Text still
    // lying in the unmapped library would fail here.
    QCOMPARE(names.first().toUpper(), QStringLiteral("BETA"));
    // The picker was given this parent, so a window left behind would be found among its children.
    QVERIFY(parent.findChildren<QObject*>().isEmpty());
    QCOMPARE(QApplication::allWidgets().size(), widgets_before + 1);
}

void TST_LOM_STEV::hundred_clicks_in_a_row()
{
    QWidget parent;
    parent.show();
    QStringList all;
    for (int click = 0; click < 100; ++click) {
        QStringList names;
        SEEN seen;
        // The filter "a" matches gamma and beta alike. Even clicks choose gamma and odd ones beta,
        // which gives 50 of each.
        drive_picker(ACTIONS{QStringLiteral("a"), QStringList{click % 2 == 0 ? "gamma" : "beta"}, true, QString()},
                     &seen);
        QCOMPARE(pick(&parent, &names), 1);
        // Checked on each round, so each click loads the library anew instead of reusing a copy
        // left by the one before.
        QVERIFY(!picker_is_mapped());
        all += names;
    }
    QCOMPARE(all.size(), 100);
    QCOMPARE(all.count(QStringLiteral("gamma")), 50);
    QCOMPARE(all.count(QStringLiteral("beta")), 50);
    QVERIFY(parent.findChildren<QObject*>().isEmpty());
}

void TST_LOM_STEV::render_picker()
{
    set_candidates("proc ::lom_stev::candidates {} { return {/tmp/input.dat /tmp/output.dat /home/user/project "
                   "/home/user/results {/home/user/my notes} /var/log/host.log} }");
    const QString png = qEnvironmentVariable("VKT_BUILD_DIR", QStringLiteral(VKT_BINARY_DIR))
                        + QStringLiteral("/picker.png");
    // Removes the picture of an earlier run, so that the final check proves that this run wrote
    // one.
    QFile::remove(png);
    QWidget parent;
    parent.show();
    QStringList names;
    SEEN seen;
    // "user" matches three of the six paths, and two are selected in reverse. They come back in
    // the order of the list.
    drive_picker(ACTIONS{QStringLiteral("user"), QStringList{"/home/user/results", "/home/user/project"}, true, png},
                 &seen);
    QCOMPARE(pick(&parent, &names), 2);
    QCOMPARE(seen.title, QStringLiteral("Choose Names"));
    QCOMPARE(names, (QStringList{"/home/user/project", "/home/user/results"}));
    QVERIFY(QFileInfo::exists(png));
}

void TST_LOM_STEV::names_and_texts_data()
{
    QTest::addColumn<QString>("translation");  // empty: none installed
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter_name");
    QTest::addColumn<QString>("list_name");
    QTest::addColumn<QStringList>("labels");

    // The label texts keep their '&', which marks the shortcut key, while the accessible names
    // come without it and without the colon.
    QTest::newRow("English") << ""
                             << "Choose Names"
                             << "Filter"
                             << "Names"
                             << QStringList{"&Filter:>lom_stev_filter",
                                            "&Names (click to select one or more):>lom_stev_names"};
    // The French labels have a no-break space, U+00A0, before the colon. An ordinary blank would
    // not compare equal.
    QTest::newRow("French") << "lom_stev_fr"
                            << "Choisir des noms"
                            << "Filtre"
                            << "Noms"
                            << QStringList{QString::fromUtf8("&Filtre\u00a0:>lom_stev_filter"),
                                           QString::fromUtf8("&Noms (cliquez pour en sélectionner un ou "
                                                             "plusieurs)\u00a0:>lom_stev_names")};
}

// The texts go through the host's translation, and the filter and the list
// carry names for assistive technology, besides their buddy labels.
void TST_LOM_STEV::names_and_texts()
{
    QFETCH(QString, translation);
    QFETCH(QString, title);
    QFETCH(QString, filter_name);
    QFETCH(QString, list_name);
    QFETCH(QStringList, labels);

    QTranslator translator;
    // Declared after the translator, so it runs first and takes the translator out before that is
    // destroyed. It also runs when a check returns early, and does no harm when nothing was
    // installed.
    const auto uninstall = qScopeGuard([&translator]() { QCoreApplication::removeTranslator(&translator); });
    if (!translation.isEmpty()) {
        // On failure the message is the folder that was searched.
        QVERIFY2(translator.load(translation, QStringLiteral(VKT_QM_FOLDER)), VKT_QM_FOLDER);
        QCoreApplication::installTranslator(&translator);
    }
    QWidget parent;
    QStringList names;
    SEEN seen;
    // Nothing is selected and Cancel is pressed, so the click yields 0 names and just the texts
    // matter.
    drive_picker(ACTIONS{QString(), QStringList(), false, QString()}, &seen);
    QCOMPARE(pick(&parent, &names), 0);

    QVERIFY(seen.found);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.filter_name, filter_name);
    QCOMPARE(seen.list_name, list_name);
    QCOMPARE(seen.labels, labels);
}

VKT_TEST_MAIN(TST_LOM_STEV)

#include "tst_lom_stev.moc"
