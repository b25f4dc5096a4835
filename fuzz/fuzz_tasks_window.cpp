// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target: a tasks-window container with several dialogs, parsed the way
// the host parses its own document and handed to
// VKT_MANAGER::add_dialogs_from_tasks_window. The dialogs found are then
// shown, preset and destroyed. An internal error through the throwing
// handler is an allowed outcome (a broken definition); a crash, a leak, a
// sanitizer report or a hang is a failure.

#include "fuzz/vkt_fuzz_support.h"

#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_manager.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <tinyxml2.h>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vkt_fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vkt_fuzz::begin_input();
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(reinterpret_cast<const char*>(data), size);
    tinyxml2::XMLElement* const container = document.FirstChildElement();

    auto parent = std::make_unique<QWidget>();
    auto manager = std::make_unique<VKT_MANAGER>();
    const QString subsystem = QStringLiteral("fuzz");
    try {
        manager->add_dialogs_from_tasks_window(subsystem, container, parent.get());
        // Every id the container names, as the host would use them.
        for (const tinyxml2::XMLElement* dialog = container ? container->FirstChildElement("dialog") : nullptr;
             dialog != nullptr; dialog = dialog->NextSiblingElement("dialog")) {
            const char* id = dialog->Attribute("id");
            const QString name = QString::fromUtf8(id != nullptr ? id : "");
            manager->show_dialog(subsystem, name, true);
            manager->set_and_show_dialog_values(subsystem, name,
                                                {QStringLiteral("a=1"), QStringLiteral("b"), QStringLiteral("=c")});
            manager->show_dialog(subsystem, name, false);
        }
        // A second registration replaces the first.
        manager->add_dialogs_from_tasks_window(subsystem, container, parent.get());
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION&) {
        // a definition that breaks a dialog's invariants
    }
    manager.reset();
    parent.reset();
    vkt_fuzz::end_input();
    return 0;
}
