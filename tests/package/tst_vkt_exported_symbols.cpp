// SPDX-License-Identifier: BSD-3-Clause
// What libomba_vkt.so exports, read with `nm -D --defined-only`: the four
// plain entry points under their undecorated names, the members of
// VKT_MANAGER and VKT_DIALOG_BOX (with their meta-objects, vtables and type
// information), and the symbols that the linker adds; nothing else. Each
// under the library's symbol version.

#include "tests/support/vkt_test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QString s_library = QStringLiteral(VKT_LIBRARY_DIR "/libomba_vkt" VKT_NAME_SUFFIX ".so");

// Itanium-mangled names of members, vtables, type information and thunks
// of the two exported classes.
const QRegularExpression
    s_class_member(QStringLiteral("^_Z(?:T[hv][n0-9_]*)?(?:N|NK|TV|TI|TS)(?:11VKT_MANAGER|14VKT_DIALOG_BOX)"));

const QSet<QString> s_plain_names = {"Vkt_Init", "Vkt_Unload", "vkt_vkt_register_tcl", "vkt_vkt_unregister_tcl"};
const QSet<QString> s_linker_names = {"_init", "_fini", "__bss_start", "_edata", "_end"};

// The defined dynamic symbols: name -> nm's type letter; *versions gets
// the version node of each, "" for one without.
QMap<QString, QString> defined_symbols(QMap<QString, QString>* versions)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", "--with-symbol-versions", s_library});
    if (!nm.waitForFinished(30000) || nm.exitCode() != 0) {
        return {};
    }
    QMap<QString, QString> symbols;
    const QStringList lines = QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // The version nodes themselves are absolute symbols ("A").
        if (fields.size() >= 3 && fields[1] != QLatin1String("A")) {
            const int at = fields[2].indexOf(QLatin1String("@@"));
            const QString name = at < 0 ? fields[2] : fields[2].left(at);
            symbols.insert(name, fields[1]);
            versions->insert(name, at < 0 ? QString() : fields[2].mid(at + 2));
        }
    }
    return symbols;
}

}  // namespace

class TST_VKT_EXPORTED_SYMBOLS : public QObject
{
    Q_OBJECT

private slots:
    void only_the_interface_is_exported();
};

void TST_VKT_EXPORTED_SYMBOLS::only_the_interface_is_exported()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers export symbols of their own (__odr_asan.*, the type
    // information their checks need); the shipped library is the plain
    // build, which this test checks there.
    QSKIP("a sanitizer build exports the sanitizers' own symbols");
#endif
    QMap<QString, QString> versions;
    const QMap<QString, QString> symbols = defined_symbols(&versions);
    QVERIFY2(!symbols.isEmpty(), "nm gave nothing");

    QStringList unexpected;
    int manager_members = 0;
    int dialog_members = 0;
    for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
        const QString& name = it.key();
        if (s_plain_names.contains(name) || s_linker_names.contains(name)) {
            continue;
        }
        if (s_class_member.match(name).hasMatch()) {
            manager_members += name.contains("11VKT_MANAGER") ? 1 : 0;
            dialog_members += name.contains("14VKT_DIALOG_BOX") ? 1 : 0;
            continue;
        }
        unexpected.append(name);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected exports: " + unexpected.join(' ')));

    // Every export of the interface carries the library's version node.
    for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
        if (!s_linker_names.contains(it.key())) {
            QCOMPARE(versions.value(it.key()), QStringLiteral(VKT_SYMBOL_NODE));
        }
    }

    // The four entry points are code, under their plain names.
    for (const QString& name : s_plain_names) {
        QCOMPARE(symbols.value(name), QStringLiteral("T"));
    }
    for (const char* name :
         {"_ZTV11VKT_MANAGER", "_ZTI11VKT_MANAGER", "_ZN11VKT_MANAGER16staticMetaObjectE",
          "_ZN11VKT_MANAGER15get_vkt_managerEv", "_ZTV14VKT_DIALOG_BOX", "_ZN14VKT_DIALOG_BOX16staticMetaObjectE"}) {
        QVERIFY2(symbols.contains(name), name);
    }
    QVERIFY(manager_members > 0);
    QVERIFY(dialog_members > 0);
}

VKT_TEST_MAIN_NO_INTERP(TST_VKT_EXPORTED_SYMBOLS)

#include "tst_vkt_exported_symbols.moc"
