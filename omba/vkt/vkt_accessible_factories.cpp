// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_accessible_factories.h"

#include "host/keft_initializer.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

// The factories installed. They are removed when the application goes (a
// post routine), when the module is unloaded while it lives, and at the
// process's exit: the handler for the last two is registered right after
// the first factory, so that it runs before Qt's own list of factories is
// destroyed, which a static destructor of the module cannot promise (a
// program that links the module statically destroys its statics after
// Qt's). The list is a plain array, which needs no destructor of its own.
struct FACTORIES
{
    static constexpr int k_most = 4;
    static QAccessible::InterfaceFactory s_installed[k_most];
    static int s_count;

    static void remove()
    {
        for (int i = 0; i < s_count; ++i) {
            QAccessible::removeFactory(s_installed[i]);
        }
        s_count = 0;
    }

    // At unload or exit: the post routine points into the module, so it
    // goes too while the application lives.
    static void remove_at_exit()
    {
        if (s_count == 0) {
            return;
        }
        if (QCoreApplication::instance() != nullptr) {
            qRemovePostRoutine(&FACTORIES::remove);
        }
        remove();
    }

    static void install(QAccessible::InterfaceFactory factory)
    {
        for (int i = 0; i < s_count; ++i) {
            if (s_installed[i] == factory) {
                return;
            }
        }
        Q_ASSERT(s_count < k_most);
        if (s_count == k_most) {
            return;
        }
        if (s_count == 0) {
            qAddPostRoutine(&FACTORIES::remove);
        }
        QAccessible::installFactory(factory);
        s_installed[s_count++] = factory;
        static const bool s_registered = std::atexit(&FACTORIES::remove_at_exit) == 0;
        Q_UNUSED(s_registered);
    }
};

QAccessible::InterfaceFactory FACTORIES::s_installed[FACTORIES::k_most] = {};
int FACTORIES::s_count = 0;

}  // namespace

void vkt_install_accessible_factory(QAccessible::InterfaceFactory factory)
{
    FACTORIES::install(factory);
}
