// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_manager.h"

#include "host/huv_util.h"
#include "host/keft_initializer.h"
#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_log.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QByteArray>

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// Files dialogs by subsystem and id and shows them on request. A registration either builds its
// dialogs at once into m_dialog_map or, with building on first use, stores their printed XML in
// m_kept_map through keep_dialogs. Both show methods go through reach_dialog, which tries the
// built dialogs first and then has build_kept_dialog turn a kept text into a dialog and move its
// key from one map to the other. Building may run Tcl that calls back into the manager, so nothing
// found in the maps before a build is relied on after it.
static KEFT_INITIALIZER s_keft_initializer("VKT");

VKT_MANAGER* VKT_MANAGER::s_vkt_manager = nullptr;

namespace {

// The owner of a dialog that a registration has made and not yet filed. The
// deleter's type is the library's own, so that the owners' code (the
// vector's growth among it) is not exported with the dialog's class.
struct UNFILED_DIALOG_DELETER
{
    void operator()(VKT_DIALOG_BOX* dialog) const { delete dialog; }
};
using UNFILED_DIALOG = std::unique_ptr<VKT_DIALOG_BOX, UNFILED_DIALOG_DELETER>;

}  // namespace

VKT_MANAGER::VKT_MANAGER()
    : QObject(nullptr)
{
}

// Deleting a dialog nulls every guard on it, so no dialog is deleted twice.
VKT_MANAGER::~VKT_MANAGER()
{
    for (const QMap<QString, QPointer<VKT_DIALOG_BOX>>& dialogs : qAsConst(m_dialog_map)) {
        for (const QPointer<VKT_DIALOG_BOX>& dialog : dialogs) {
            // A dialog already destroyed with its parent reads null here, and deleting null does
            // nothing.
            delete dialog.data();
        }
    }
    m_dialog_map.clear();
}

VKT_MANAGER* VKT_MANAGER::get_vkt_manager()
{
    if (s_vkt_manager == nullptr) {
        // Non-throwing, so that a failed allocation reaches the report.
        s_vkt_manager = new (std::nothrow) VKT_MANAGER();
        if (s_vkt_manager == nullptr) {
            VKT_INTERNAL_ERROR("s_vkt_manager");
        }
    }
    return s_vkt_manager;
}

void VKT_MANAGER::add_dialogs_from_tasks_window(const QString& subsystem, tinyxml2::XMLElement* element,
                                                QWidget* parent)
{
    if (element == nullptr) {
        return;
    }
    if (m_build_on_first_use) {
        keep_dialogs(subsystem, element, parent);
        return;
    }
    // Filled aside and filed only after the loop: a throw leaves m_dialog_map as it was, and a
    // request arriving during the build still finds the subsystem's earlier dialogs.
    QMap<QString, QPointer<VKT_DIALOG_BOX>> dialogs;
    // Every dialog made here stays owned by this list until the subsystem is
    // filed, so that an internal error thrown while one is built deletes them
    // all as it unwinds, the unfinished one included.
    std::vector<UNFILED_DIALOG> built;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (huv_strcmp(child->Value(), vkt_vocabulary::k_dialog) != 0) {
            continue;
        }
        UNFILED_DIALOG owner(new VKT_DIALOG_BOX(parent));
        VKT_DIALOG_BOX* dialog = owner.get();
        // Owned before setup_dialog_box runs, since that call may throw. The plain pointer is
        // taken first because the move empties `owner`.
        built.push_back(std::move(owner));
        dialog->setup_dialog_box(child);
        dialog->setMinimumWidth(600);
        const QString id = get_xml_attribute(child, vkt_vocabulary::k_id);
        dialogs.insert(id, dialog);
        // Connected after the setup, so a command emitted while the dialog is being set up is not
        // forwarded.
        connect(dialog, &VKT_DIALOG_BOX::run_cmd, this, &VKT_MANAGER::run_cmd, Qt::AutoConnection);
    }
    m_dialog_map.insert(subsystem, dialogs);
    // Without this, an id kept by an earlier registration but absent from this one could still be
    // built and shown by reach_dialog.
    m_kept_map.remove(subsystem);
    // Filed: the map and the parent widget own them from here on, and a
    // dialog that a later one of the same id displaced lives on with its
    // parent, as any replaced dialog does.
    for (UNFILED_DIALOG& dialog : built) {
        static_cast<void>(dialog.release());
    }
}

VKT_DIALOG_BOX* VKT_MANAGER::find_dialog(const QString& subsystem, const QString& name) const
{
    const auto dialogs = m_dialog_map.constFind(subsystem);
    if (dialogs == m_dialog_map.constEnd()) {
        return nullptr;
    }
    const auto dialog = dialogs->constFind(name);
    if (dialog == dialogs->constEnd()) {
        return nullptr;
    }
    // The entry of a destroyed dialog stays in the map and reads null. It is not built again,
    // because its definition left m_kept_map when the dialog was filed.
    return dialog->data();
}

void VKT_MANAGER::keep_dialogs(const QString& subsystem, tinyxml2::XMLElement* element, QWidget* parent)
{
    QHash<QString, KEPT_DEFINITION> kept;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (huv_strcmp(child->Value(), vkt_vocabulary::k_dialog) != 0) {
            continue;
        }
        // Compact: no blanks or line breaks are added between the elements.
        tinyxml2::XMLPrinter printer(nullptr, true);
        child->Accept(&printer);
        KEPT_DEFINITION definition;
        // CStrSize counts the terminating null, which is dropped: "<dialog/>" reports 10 and 9
        // bytes are kept. The bytes are copied, as the printer and its buffer end with this pass
        // of the loop.
        definition.text = QByteArray(printer.CStr(), printer.CStrSize() - 1);
        definition.parent = parent;
        definition.has_parent = parent != nullptr;
        // Counted across all subsystems and not reused, so a definition registered again under the
        // same key has another serial. build_kept_dialog tells the two apart by it.
        definition.serial = m_next_serial++;
        kept.insert(get_xml_attribute(child, vkt_vocabulary::k_id), definition);
    }
    // The emptied entry hides the dialogs built earlier; otherwise find_dialog would return one of
    // them and the new definition would never be used.
    m_dialog_map.insert(subsystem, QMap<QString, QPointer<VKT_DIALOG_BOX>>());
    m_kept_map.insert(subsystem, kept);
}

VKT_DIALOG_BOX* VKT_MANAGER::reach_dialog(const QString& subsystem, const QString& name)
{
    if (VKT_DIALOG_BOX* dialog = find_dialog(subsystem, name)) {
        return dialog;
    }
    if (m_kept_map.isEmpty()) {
        return nullptr;
    }
    return build_kept_dialog(subsystem, name);
}

VKT_DIALOG_BOX* VKT_MANAGER::build_kept_dialog(const QString& subsystem, const QString& name)
{
    const auto kept_dialogs = m_kept_map.find(subsystem);
    if (kept_dialogs == m_kept_map.end()) {
        return nullptr;
    }
    const auto kept = kept_dialogs->find(name);
    if (kept == kept_dialogs->end() || kept->building) {
        return nullptr;
    }
    // A null guard alone could also mean that no parent was given, which is valid. Only a lost
    // parent drops the definition, and later requests then find nothing.
    if (kept->has_parent && kept->parent.isNull()) {
        kept_dialogs->erase(kept);
        return nullptr;
    }
    // A copy, because a registration made during the build can remove the entry that `kept` points
    // to.
    const KEPT_DEFINITION definition = *kept;
    kept->building = true;

    // The building may run Tcl, which may register dialogs: the entry is
    // looked up again afterwards, by its serial, and not held.
    const auto find_again = [this, &subsystem, &name, &definition]() -> KEPT_DEFINITION* {
        const auto again = m_kept_map.find(subsystem);
        if (again == m_kept_map.end()) {
            return nullptr;
        }
        const auto entry = again->find(name);
        return entry != again->end() && entry->serial == definition.serial ? &*entry : nullptr;
    };
    UNFILED_DIALOG owner;
    try {
        owner.reset(new VKT_DIALOG_BOX(definition.parent.data()));
        // The document ends with the try block, so the dialog must not hold on to its elements
        // after the setup.
        const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
        document->Parse(definition.text.constData(), std::size_t(definition.text.size()));
        owner->setup_dialog_box(document->FirstChildElement());
        // The same width and forwarding as in add_dialogs_from_tasks_window; change both places
        // together, or a dialog would differ by when it was built.
        owner->setMinimumWidth(600);
        connect(owner.get(), &VKT_DIALOG_BOX::run_cmd, this, &VKT_MANAGER::run_cmd, Qt::AutoConnection);
    } catch (...) {
        if (KEPT_DEFINITION* entry = find_again()) {
            // Left set, the flag would make every later request for this dialog return null.
            entry->building = false;
        }
        throw;
    }
    // The subsystem was registered anew during the build, so this dialog is out of date; `owner`
    // deletes it on return.
    if (find_again() == nullptr) {
        return nullptr;
    }
    // The key leaves the kept definitions before the dialog is filed, so it is not in both maps.
    m_kept_map[subsystem].remove(name);
    VKT_DIALOG_BOX* dialog = owner.release();
    m_dialog_map[subsystem].insert(name, dialog);
    return dialog;
}

void VKT_MANAGER::set_build_on_first_use(bool on)
{
    // Set before the build, so that registrations made by Tcl during it are built at once. If the
    // build throws, the mode is already off and the remaining definitions can still be built by a
    // request.
    m_build_on_first_use = on;
    if (!on) {
        build_kept_dialogs();
    }
}

void VKT_MANAGER::build_kept_dialogs()
{
    struct WAITING
    {
        quint64 serial;
        QString subsystem;
        QString name;
    };
    // Copies of the keys, since each build removes entries from m_kept_map and may run Tcl that
    // changes it further.
    std::vector<WAITING> waiting;
    for (auto subsystem = m_kept_map.cbegin(); subsystem != m_kept_map.cend(); ++subsystem) {
        for (auto kept = subsystem->cbegin(); kept != subsystem->cend(); ++kept) {
            waiting.push_back({kept->serial, subsystem.key(), kept.key()});
        }
    }
    // The maps do not iterate in order of registration. If subsystem "b" was kept with serial 0
    // and "a" with serial 1, the loop above lists "a" first and the sort puts "b" back in front.
    std::sort(waiting.begin(), waiting.end(), [](const WAITING& a, const WAITING& b) { return a.serial < b.serial; });
    for (const WAITING& dialog : waiting) {
        build_kept_dialog(dialog.subsystem, dialog.name);
    }
}

void VKT_MANAGER::show_dialog(const QString& subsystem, const QString& name, bool reset)
{
    // May build the dialog now, so item commands can run and an internal error can be thrown
    // before anything is shown.
    VKT_DIALOG_BOX* dialog = reach_dialog(subsystem, name);
    if (dialog == nullptr) {
        return;
    }
    if (reset) {
        dialog->reset(false);
    }
    dialog->show();
}

void VKT_MANAGER::set_and_show_dialog_values(const QString& subsystem, const QString& name, const QStringList& params)
{
    VKT_DIALOG_BOX* dialog = reach_dialog(subsystem, name);
    if (dialog == nullptr) {
        return;
    }
    // Must come before the presets: it would wipe them out afterwards, and without it components
    // not named in `params` would keep their last values.
    dialog->reset(false);
    for (const QString& parameter : params) {
        const int separator = parameter.indexOf(QLatin1Char('='));
        if (separator < 0) {
            qCWarning(vkt_log,
                      "VKT_MANAGER::set_and_show_dialog_values: skipped preset \"%s\" of dialog \"%s\" "
                      "in subsystem \"%s\": not of the form name=value",
                      qUtf8Printable(parameter), qUtf8Printable(name), qUtf8Printable(subsystem));
            continue;
        }
        const QString component_name = parameter.left(separator);
        // For "Depth=" the separator is 5, so the name is "Depth" and the value is empty, which
        // clears a field and unchecks a check box.
        const QString value = parameter.mid(separator + 1);
        VKT_COMPONENT* component = dialog->get_component(component_name);
        if (component == nullptr) {
            continue;
        }
        if (VKT_CHECKBOX* checkbox = qobject_cast<VKT_CHECKBOX*>(component)) {
            // Held in a variable because the string_view below only points into its bytes.
            const QByteArray utf8_value = value.toUtf8();
            checkbox->set_checked(
                vkt_vocabulary::is_flag_on(std::string_view(utf8_value.constData(), std::size_t(utf8_value.size()))));
        } else if (VKT_FIELD* field = qobject_cast<VKT_FIELD*>(component)) {
            field->set_text(value);
        }
    }
    dialog->show();
}
