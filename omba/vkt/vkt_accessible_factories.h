// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The module's accessibility factories: each is installed with Qt once, on
// first use, and removed again when the application goes or the module is
// unloaded before it, so that Qt never calls into code that is gone.

#include <QAccessible>

// Installs `factory` unless it is installed already. Qt asks the factory
// installed last first.
void vkt_install_accessible_factory(QAccessible::InterfaceFactory factory);
