// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_accessible_factories.h"

#include "host/keft_initializer.h"

#include <QCoreApplication>

namespace {

KEFT_INITIALIZER s_keft_initializer("VKT");

// The factories installed. The destructor removes them only while the
// application lives, since Qt's list of factories may be gone with it. The
// list is a plain array, which needs no destructor of its own and so outlives
// every order of destruction at unload.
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
    }

    ~FACTORIES()
    {
        if (QCoreApplication::instance() != nullptr && s_count > 0) {
            qRemovePostRoutine(&FACTORIES::remove);
            remove();
        }
    }
};

QAccessible::InterfaceFactory FACTORIES::s_installed[FACTORIES::k_most] = {};
int FACTORIES::s_count = 0;
FACTORIES s_factories;

}  // namespace

void vkt_install_accessible_factory(QAccessible::InterfaceFactory factory)
{
    FACTORIES::install(factory);
}
