// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Per-module memory initializer of the host. Every source file of a module
// holds a static instance made with the module's tag; it is constructed when
// the module is loaded and destroyed when it is unloaded. The host only
// counts the live initializers per tag, which lets a test see that a module's
// initializers were made and went away again.

#include "host/host_export.h"

class HOST_EXPORT KEFT_INITIALIZER
{
public:
    explicit KEFT_INITIALIZER(const char* module);
    ~KEFT_INITIALIZER();
    KEFT_INITIALIZER(const KEFT_INITIALIZER&) = delete;
    KEFT_INITIALIZER& operator=(const KEFT_INITIALIZER&) = delete;

    // Number of initializers made with this tag that are alive now.
    static int live_count(const char* module);

private:
    const char* m_module;
};
