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

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::~VKT_MANAGER --
 *
 *	Deletes every dialog that the manager can still reach, subsystem by
 *	subsystem and, within each, in the order of the ids.
 *
 * Side effects:
 *	The dialogs go, and with them their components and their connection
 *	to this manager. A dialog that its parent widget has already destroyed
 *	reads as null through its guard and is skipped; a dialog that a later
 *	registration replaced is not reachable and stays with its parent.
 *	Deleting a dialog nulls every guard on it, so no dialog can be deleted
 *	twice.
 *
 *----------------------------------------------------------------------
 */

VKT_MANAGER::~VKT_MANAGER()
{
    for (const QMap<QString, QPointer<VKT_DIALOG_BOX>>& dialogs : qAsConst(m_dialog_map)) {
        for (const QPointer<VKT_DIALOG_BOX>& dialog : dialogs) {
            delete dialog.data();
        }
    }
    m_dialog_map.clear();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::get_vkt_manager --
 *
 *	The manager of the process, made on the first call.
 *
 * Results:
 *	The one manager; never null.
 *
 * Side effects:
 *	The first call creates the manager, which is never deleted. When the
 *	creation yields no object, reports the internal error "s_vkt_manager",
 *	which does not return.
 *
 *----------------------------------------------------------------------
 */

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

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::add_dialogs_from_tasks_window --
 *
 *	Builds one dialog from every direct child of `element` named "dialog",
 *	in document order, and files them under `subsystem` by their "id"
 *	attribute (absent: the empty id). Other children are skipped.
 *
 * Side effects:
 *	Each dialog is a hidden Qt child of `parent`, at least 600 pixels
 *	wide, whose run_cmd is forwarded as the manager's run_cmd. The
 *	subsystem's whole map is replaced, also by an element without any
 *	dialog: dialogs filed before for the subsystem, and an earlier dialog
 *	with the same id in this element, can no longer be reached through
 *	the manager but stay alive with their parent and keep forwarding
 *	their OK. A null element changes nothing. A broken definition is
 *	reported as an internal error by the dialog; when the handler throws,
 *	every dialog made by this call is deleted before the exception leaves
 *	it, and the manager keeps what it held before. A host that asked for
 *	building on first use gets keep_dialogs instead.
 *
 *----------------------------------------------------------------------
 */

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
        built.push_back(std::move(owner));
        dialog->setup_dialog_box(child);
        dialog->setMinimumWidth(600);
        const QString id = get_xml_attribute(child, vkt_vocabulary::k_id);
        dialogs.insert(id, dialog);
        connect(dialog, &VKT_DIALOG_BOX::run_cmd, this, &VKT_MANAGER::run_cmd, Qt::AutoConnection);
    }
    m_dialog_map.insert(subsystem, dialogs);
    m_kept_map.remove(subsystem);
    // Filed: the map and the parent widget own them from here on, and a
    // dialog that a later one of the same id displaced lives on with its
    // parent, as any replaced dialog does.
    for (UNFILED_DIALOG& dialog : built) {
        static_cast<void>(dialog.release());
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::find_dialog --
 *
 *	Looks a dialog up by subsystem and id, exactly and case-sensitively.
 *
 * Results:
 *	The dialog, or null when nothing is filed under the key or the dialog
 *	filed there has been destroyed with its parent widget.
 *
 * Side effects:
 *	None; the lookups create no entries.
 *
 *----------------------------------------------------------------------
 */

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
    return dialog->data();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::keep_dialogs --
 *
 *	The registration of add_dialogs_from_tasks_window for a host that
 *	builds on first use: keeps the text of every direct child of
 *	`element` named "dialog" under its id, the later of two with one id,
 *	and files the subsystem with no dialog built.
 *
 * Side effects:
 *	Replaces the subsystem as a registration that builds does: what it
 *	held before, built or kept, can no longer be reached. Nothing is
 *	built and no definition is checked; that happens at first use.
 *
 *----------------------------------------------------------------------
 */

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
        definition.text = QByteArray(printer.CStr(), printer.CStrSize() - 1);
        definition.parent = parent;
        definition.has_parent = parent != nullptr;
        definition.serial = m_next_serial++;
        kept.insert(get_xml_attribute(child, vkt_vocabulary::k_id), definition);
    }
    m_dialog_map.insert(subsystem, QMap<QString, QPointer<VKT_DIALOG_BOX>>());
    m_kept_map.insert(subsystem, kept);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::reach_dialog --
 *
 *	The dialog that a request for `subsystem` and `name` reaches: the
 *	one built and filed under the key, or else the one built now from
 *	the definition kept under it.
 *
 * Results:
 *	The dialog, or null when there is none (see find_dialog and
 *	build_kept_dialog).
 *
 *----------------------------------------------------------------------
 */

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

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::build_kept_dialog --
 *
 *	Builds the dialog of the definition kept under `subsystem` and
 *	`name` as a registration builds it (parsed as definition texts are,
 *	set up, at least 600 pixels wide, its run_cmd forwarded) and files it
 *	there in place of the definition.
 *
 * Results:
 *	The dialog; null when nothing is kept under the key, when its parent
 *	widget has gone (the dialog would have gone with it), when the
 *	dialog is being built already (a combo box's command that asks for
 *	its own dialog: a registration would not have filed it yet either),
 *	or when the subsystem was registered anew while it was built.
 *
 * Side effects:
 *	Runs the combo boxes' item commands. A broken definition is reported
 *	as an internal error by the dialog; when the handler throws, the
 *	unfinished dialog is deleted and the definition stays kept, so that
 *	the next request reports it again.
 *
 *----------------------------------------------------------------------
 */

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
    if (kept->has_parent && kept->parent.isNull()) {
        kept_dialogs->erase(kept);
        return nullptr;
    }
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
        const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
        document->Parse(definition.text.constData(), std::size_t(definition.text.size()));
        owner->setup_dialog_box(document->FirstChildElement());
        owner->setMinimumWidth(600);
        connect(owner.get(), &VKT_DIALOG_BOX::run_cmd, this, &VKT_MANAGER::run_cmd, Qt::AutoConnection);
    } catch (...) {
        if (KEPT_DEFINITION* entry = find_again()) {
            entry->building = false;
        }
        throw;
    }
    if (find_again() == nullptr) {
        return nullptr;
    }
    m_kept_map[subsystem].remove(name);
    VKT_DIALOG_BOX* dialog = owner.release();
    m_dialog_map[subsystem].insert(name, dialog);
    return dialog;
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::set_build_on_first_use --
 *
 *	Sets how later registrations build their dialogs: on first use with
 *	`on`, at once otherwise.
 *
 * Side effects:
 *	Switched off, builds every dialog still waiting (build_kept_dialogs).
 *
 *----------------------------------------------------------------------
 */

void VKT_MANAGER::set_build_on_first_use(bool on)
{
    m_build_on_first_use = on;
    if (!on) {
        build_kept_dialogs();
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::build_kept_dialogs --
 *
 *	Builds the dialog of every kept definition, in the order in which
 *	the definitions were registered.
 *
 * Side effects:
 *	See build_kept_dialog. An internal error that the handler throws
 *	stops it there; the definitions not built yet stay kept.
 *
 *----------------------------------------------------------------------
 */

void VKT_MANAGER::build_kept_dialogs()
{
    struct WAITING
    {
        quint64 serial;
        QString subsystem;
        QString name;
    };
    std::vector<WAITING> waiting;
    for (auto subsystem = m_kept_map.cbegin(); subsystem != m_kept_map.cend(); ++subsystem) {
        for (auto kept = subsystem->cbegin(); kept != subsystem->cend(); ++kept) {
            waiting.push_back({kept->serial, subsystem.key(), kept.key()});
        }
    }
    std::sort(waiting.begin(), waiting.end(),
              [](const WAITING& a, const WAITING& b) { return a.serial < b.serial; });
    for (const WAITING& dialog : waiting) {
        build_kept_dialog(dialog.subsystem, dialog.name);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::show_dialog --
 *
 *	Shows the dialog filed under `subsystem` and `name` as a modeless
 *	window; with `reset`, first restores its components' defaults, also
 *	when it is visible.
 *
 * Side effects:
 *	A dialog that is already visible is neither raised nor activated.
 *	Nothing happens when no live dialog is filed under the key.
 *
 *----------------------------------------------------------------------
 */

void VKT_MANAGER::show_dialog(const QString& subsystem, const QString& name, bool reset)
{
    VKT_DIALOG_BOX* dialog = reach_dialog(subsystem, name);
    if (dialog == nullptr) {
        return;
    }
    if (reset) {
        dialog->reset(false);
    }
    dialog->show();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_MANAGER::set_and_show_dialog_values --
 *
 *	Restores the defaults of the dialog filed under `subsystem` and
 *	`name`, applies the presets of `params` in list order and shows the
 *	dialog. Each preset is "component=value", split at its first "=":
 *	the name is what comes before it and the value all that follows, more
 *	"=" included, so that "Pattern=a=b" presets "a=b". Both are taken
 *	untrimmed and case-sensitively. A check box is checked when the
 *	value is exactly "true" and unchecked otherwise; a field takes the
 *	value as its text. Combo boxes, labels and unknown names are not found
 *	and their presets are skipped without a message.
 *
 * Side effects:
 *	A preset without any "=" is skipped with a warning in the category
 *	"omba.vkt". Of two presets for one component the later wins. Nothing
 *	happens when no live dialog is filed under the key.
 *
 *----------------------------------------------------------------------
 */

void VKT_MANAGER::set_and_show_dialog_values(const QString& subsystem, const QString& name,
                                             const QStringList& params)
{
    VKT_DIALOG_BOX* dialog = reach_dialog(subsystem, name);
    if (dialog == nullptr) {
        return;
    }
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
        const QString value = parameter.mid(separator + 1);
        VKT_COMPONENT* component = dialog->get_component(component_name);
        if (component == nullptr) {
            continue;
        }
        if (VKT_CHECKBOX* checkbox = qobject_cast<VKT_CHECKBOX*>(component)) {
            const QByteArray utf8_value = value.toUtf8();
            checkbox->set_checked(
                vkt_vocabulary::is_flag_on(std::string_view(utf8_value.constData(), std::size_t(utf8_value.size()))));
        } else if (VKT_FIELD* field = qobject_cast<VKT_FIELD*>(component)) {
            field->set_text(value);
        }
    }
    dialog->show();
}
