// SPDX-License-Identifier: BSD-3-Clause
#include "tests/app/host_fixture.h"

namespace {
// Prepares what a suite of the host application runs on. run() makes the application object, the
// Tcl interpreter and the module, in that order, publishes the module through s_module and hands
// the suite to QTest; around each test QTest then calls init() and cleanup(), which make and drop
// a temporary folder and a window over that module. module() gives null until run() has loaded the
// module.
VKT_HOST_MODULE* s_module = nullptr;
}

VKT_HOST_MODULE* vkt_host_test::module()
{
    return s_module;
}

void VKT_HOST_FIXTURE::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_window = std::make_unique<VKT_HOST_WINDOW>(vkt_host_test::module());
    m_window->console()->set_echo_to_stdout(false);
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter([this](const QString& report) { m_window->report(report); });
}

void VKT_HOST_FIXTURE::cleanup()
{
    // The reporter's lambda reaches the window through m_window, so it is taken away before the
    // window is destroyed.
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(nullptr);
    wexl_set_quiet_post_time_limit(5000);
    m_window.reset();
    m_folder.reset();
}

void VKT_HOST_FIXTURE::load(const QStringList& files)
{
    m_window->tasks()->set_files(files);
    m_window->reload();
}

// The application object, the interpreter and the module, as vkt_host makes
// them, for the whole suite.
int vkt_host_test::run(QObject& test, int argc, char** argv)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)  // Qt 6 always draws them so.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    VKT_HOST_APPLICATION application(argc, argv);
    std::string error;
    Tcl_Interp* interp = vkt_host_setup::set_up(&error);
    if (interp == nullptr) {
        std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
        return 1;
    }
    VKT_HOST_MODULE module;
    QString load_error;
    if (!module.load(VKT_HOST_MODULE::default_library_folder(), false, &load_error)) {
        std::fprintf(stderr, "%s\n", qPrintable(load_error));
        return 1;
    }
    s_module = &module;
    const int result = QTest::qExec(&test, argc, argv);
    vkt_host_setup::take_down(interp);
    return result;
}
