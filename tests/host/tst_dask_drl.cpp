// SPDX-License-Identifier: BSD-3-Clause
// The host's dynamic-library loader: name mapping, where bare names are
// looked up (the library folder, never the current directory), and the
// loader's error texts.

#include "tests/support/vkt_test_support.h"

#include "host/dask_drl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// The picker library's file, as the loader names it for "lom_stev.dll".
const char* const s_picker_file = "liblom_stev" VKT_NAME_SUFFIX ".so";
// The built picker library: the source of the copies that tests put into temporary folders, and
// the file that a loaded function is expected to come from.
const QString s_picker_path = QStringLiteral(VKT_LIBRARY_DIR "/liblom_stev" VKT_NAME_SUFFIX ".so");

// Resolves symbolic links and ".." so that two spellings of one file compare equal. A path that
// does not exist gives an empty string.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The loader's error text for the calling thread. A null pointer and an empty string both compare
// equal to QString(), so the tests accept either as "no error".
QString error_text()
{
    return QString::fromUtf8(dask_drl_get_error());
}

// Changes the current directory for a scope.
class CWD_SCOPE
{
public:
    // The old directory is read in the initializer list, before setCurrent() replaces it.
    explicit CWD_SCOPE(const QString& folder)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    // Also runs when a failed check returns from the block early, so later tests do not inherit
    // the changed directory.
    ~CWD_SCOPE() { QDir::setCurrent(m_previous); }
    CWD_SCOPE(const CWD_SCOPE&) = delete;
    CWD_SCOPE& operator=(const CWD_SCOPE&) = delete;

private:
    QString m_previous;
};

}  // namespace

// Drives the loader through its dask_drl functions, with the picker library as the real library to
// load. Tests may change the library folder freely, because cleanup() restores it after each of
// them; a successful load is paired with an unload in the same test.
class TST_DASK_DRL : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even after a failure.
    void cleanup();

    void platform_name_data();
    void platform_name();
    void default_folder_is_the_host_layers_own();
    void loads_a_library_and_finds_its_function();
    void failures_give_the_loaders_text_data();
    void failures_give_the_loaders_text();
    void absolute_path_is_used_as_it_stands();
    void current_directory_is_never_searched();
    void library_folder_can_be_set();
    void error_text_belongs_to_the_thread();
};

void TST_DASK_DRL::cleanup()
{
    // An empty folder name selects the default folder again, which library_folder_can_be_set()
    // checks.
    dask_drl_set_library_folder(std::string());
}

void TST_DASK_DRL::platform_name_data()
{
    QTest::addColumn<QString>("host_name");
    QTest::addColumn<QString>("platform");

    // A host layer built with Qt 6 adds "_qt6" (VKT_NAME_SUFFIX) to each name.
    QTest::newRow("dll") << "lom_stev.dll"
                         << "liblom_stev" VKT_NAME_SUFFIX ".so";
    // The ending is matched without regard to case, while the rest of the name keeps its case.
    QTest::newRow("upper-case ending") << "LOM_STEV.DLL"
                                       << "libLOM_STEV" VKT_NAME_SUFFIX ".so";
    QTest::newRow("without ending") << "lom_stev"
                                    << "liblom_stev" VKT_NAME_SUFFIX ".so";
    QTest::newRow("dots inside") << "a.b.dll"
                                 << "liba.b" VKT_NAME_SUFFIX ".so";
    // One ending is taken off, not all: "x.dll.dll" becomes "x.dll", then gets "lib" in front and
    // the suffix and ".so" behind.
    QTest::newRow("only the last ending") << "x.dll.dll"
                                          << "libx.dll" VKT_NAME_SUFFIX ".so";
    // The "lib" prefix goes before the file name, not before the whole path.
    QTest::newRow("with folder") << "/opt/host/lom_stev.dll"
                                 << "/opt/host/liblom_stev" VKT_NAME_SUFFIX ".so";
}

void TST_DASK_DRL::platform_name()
{
    QFETCH(QString, host_name);
    QFETCH(QString, platform);
    QCOMPARE(QString::fromStdString(dask_drl_platform_name(host_name.toUtf8().constData())), platform);
}

void TST_DASK_DRL::default_folder_is_the_host_layers_own()
{
    const QString folder = QString::fromStdString(dask_drl_get_library_folder());
    QVERIFY(QFileInfo(folder).isAbsolute());
    // Both sides are made canonical, since the two paths may reach one folder through different
    // links.
    QCOMPARE(canonical(folder), canonical(QStringLiteral(VKT_LIBRARY_DIR)));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/libhost_platform" VKT_NAME_SUFFIX ".so")));
}

void TST_DASK_DRL::loads_a_library_and_finds_its_function()
{
    DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
    QVERIFY2(handle != nullptr, dask_drl_get_error());
    QCOMPARE(error_text(), QString());

    void* function = dask_drl_find_function(handle, "stev_dyn_wimlo_dialog_widget");
    QVERIFY2(function != nullptr, dask_drl_get_error());
    Dl_info info;
    // dladdr() reports the file that holds the function's address, which shows that the library
    // came from the expected place and not from another copy.
    QVERIFY(dladdr(function, &info) != 0);
    QCOMPARE(canonical(QString::fromUtf8(info.dli_fname)), canonical(s_picker_path));

    QVERIFY(dask_drl_find_function(handle, "no_such_function") == nullptr);
    // Only part of the text is compared, as the system loader puts the library's path in front of
    // it.
    QVERIFY2(error_text().contains(QStringLiteral("undefined symbol: no_such_function")), dask_drl_get_error());

    // The failed lookup above leaves the handle valid, so it can still be unloaded. The successful
    // unload also clears the "undefined symbol" text.
    QCOMPARE(dask_drl_unload(handle), 0);
    QCOMPARE(error_text(), QString());
}

void TST_DASK_DRL::failures_give_the_loaders_text_data()
{
    QTest::addColumn<QString>("file_name");
    QTest::addColumn<QString>("error");

    // The expected message contains the folder in use, so it is asked from the loader rather than
    // written out.
    const QString folder = QString::fromStdString(dask_drl_get_library_folder());
    QTest::newRow("missing library") << "no_such_library.dll"
                                     << folder
                                            + QStringLiteral(
                                                "/libno_such_library" VKT_NAME_SUFFIX
                                                ".so: cannot open shared object file: No such file or directory");
    // A name with a folder that does not start at the root is refused with the loader's own
    // message, which quotes the name as given, before any mapping.
    QTest::newRow("relative path with a folder")
        << "lib/lom_stev.dll"
        << "cannot load \"lib/lom_stev.dll\": a relative path is not allowed; give a bare library name or an "
           "absolute path";
    QTest::newRow("dot slash") << "./lom_stev.dll"
                               << "cannot load \"./lom_stev.dll\": a relative path is not allowed; give a bare "
                                  "library name or an absolute path";
    QTest::newRow("empty name") << ""
                                << "no library name given";
    // An existing file given by absolute path reaches the system loader under its own name, which
    // then rejects its contents.
    QTest::newRow("not a library") << QStringLiteral(VKT_SOURCE_DIR "/host/CMakeLists.txt")
                                   << QStringLiteral(VKT_SOURCE_DIR "/host/CMakeLists.txt: invalid ELF header");
}

void TST_DASK_DRL::failures_give_the_loaders_text()
{
    QFETCH(QString, file_name);
    QFETCH(QString, error);

    QVERIFY(dask_drl_load(file_name.toUtf8().constData()) == nullptr);
    QCOMPARE(error_text(), error);

    // Null arguments are reported as errors too. Each call replaces the text of the failure before
    // it, so the text is compared before the next call that changes it.
    QVERIFY(dask_drl_load(nullptr) == nullptr);
    QCOMPARE(error_text(), QStringLiteral("no library name given"));
    QVERIFY(dask_drl_find_function(nullptr, "stev_dyn_wimlo_dialog_widget") == nullptr);
    QCOMPARE(error_text(), QStringLiteral("no library handle given"));
    QCOMPARE(dask_drl_unload(nullptr), -1);
    QCOMPARE(error_text(), QStringLiteral("no library handle given"));
}

void TST_DASK_DRL::absolute_path_is_used_as_it_stands()
{
    const QByteArray platform_path = QFile::encodeName(s_picker_path);
    DASK_DRL_HANDLE handle = dask_drl_load(platform_path.constData());
    QVERIFY2(handle != nullptr, dask_drl_get_error());
    QCOMPARE(dask_drl_unload(handle), 0);

    // An absolute host name is not mapped.
    const QByteArray host_path = QByteArray(VKT_LIBRARY_DIR) + "/lom_stev.dll";
    // The folder is right and the library is there under its platform name, yet the load fails:
    // mapping applies to bare names only, although dask_drl_platform_name() itself also accepts a
    // name with a folder.
    QVERIFY(dask_drl_load(host_path.constData()) == nullptr);
    QCOMPARE(error_text(), QString::fromUtf8(host_path)
                               + QStringLiteral(": cannot open shared object file: No such file or directory"));
}

void TST_DASK_DRL::current_directory_is_never_searched()
{
    QTemporaryDir cwd;
    QTemporaryDir empty_folder;
    QVERIFY(cwd.isValid() && empty_folder.isValid());

    // A working copy of the library in the current directory: if the loader
    // looked there, the load below would succeed.
    QVERIFY(QFile::copy(s_picker_path, cwd.filePath(s_picker_file)));
    {
        const CWD_SCOPE scope(cwd.path());
        // With an empty library folder, the copy in the current directory is the only one that a
        // wrong search could find. The error text then shows the one path that was tried.
        dask_drl_set_library_folder(empty_folder.path().toStdString());
        QVERIFY(dask_drl_load("lom_stev.dll") == nullptr);
        QCOMPARE(error_text(), empty_folder.path() + QLatin1Char('/') + QLatin1String(s_picker_file)
                                   + QStringLiteral(": cannot open shared object file: No such file or directory"));
    }

    // A broken decoy in the current directory is not seen either: the
    // library comes from the library folder.
    QFile decoy(cwd.filePath(s_picker_file));
    QVERIFY(decoy.remove());
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("not a library\n");
    // Closing writes the buffered bytes out, so the decoy has its contents before the load below.
    decoy.close();
    // Returns to the default folder in the middle of the test, as cleanup() runs only after it.
    dask_drl_set_library_folder(std::string());
    {
        const CWD_SCOPE scope(cwd.path());
        DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
        QVERIFY2(handle != nullptr, dask_drl_get_error());
        QCOMPARE(dask_drl_unload(handle), 0);
    }
}

void TST_DASK_DRL::library_folder_can_be_set()
{
    const std::string own = dask_drl_get_library_folder();
    QTemporaryDir other;
    QVERIFY(other.isValid());
    QVERIFY(QFile::copy(s_picker_path, other.filePath(s_picker_file)));

    // The trailing slash is dropped when the folder is stored: setting "<folder>/" reads back as
    // "<folder>".
    dask_drl_set_library_folder(other.path().toStdString() + "/");
    QCOMPARE(QString::fromStdString(dask_drl_get_library_folder()), other.path());
    DASK_DRL_HANDLE handle = dask_drl_load("lom_stev.dll");
    QVERIFY2(handle != nullptr, dask_drl_get_error());
    void* function = dask_drl_find_function(handle, "stev_dyn_wimlo_dialog_widget");
    Dl_info info;
    QVERIFY(function != nullptr && dladdr(function, &info) != 0);
    // The picker exists in both folders under the same file name, so a successful load proves
    // nothing by itself; the function's file must be the copy.
    QCOMPARE(canonical(QString::fromUtf8(info.dli_fname)), canonical(other.filePath(s_picker_file)));
    QCOMPARE(dask_drl_unload(handle), 0);

    dask_drl_set_library_folder(std::string());
    QCOMPARE(dask_drl_get_library_folder(), own);
}

void TST_DASK_DRL::error_text_belongs_to_the_thread()
{
    // Leaves an error on this thread first, so that there is a text which the other thread could
    // wrongly see or overwrite.
    QVERIFY(dask_drl_load("no_such_library.dll") == nullptr);
    const QString mine = error_text();
    QString theirs;
    std::thread other([&theirs] {
        // Read before this thread makes any load of its own, so it must be empty. The load after
        // it fails with a different message, which must not reach the main thread.
        theirs = QString::fromUtf8(dask_drl_get_error());
        dask_drl_load("lib/other.dll");
    });
    // The join has to come before the comparisons: it ends the other thread's write to theirs and
    // makes sure that its failing load has happened.
    other.join();
    QCOMPARE(theirs, QString());
    QCOMPARE(error_text(), mine);
}

VKT_TEST_MAIN_NO_INTERP(TST_DASK_DRL)

#include "tst_dask_drl.moc"
