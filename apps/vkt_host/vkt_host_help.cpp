// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_help.h"

#include "apps/vkt_host/vkt_host_focus_frame.h"
#include "apps/vkt_host/vkt_host_help_page.h"
#include "apps/vkt_host/vkt_host_tasks.h"

#include "checker/vkt_tasks_vocabulary.h"
#include "host/plix_dialog.h"
#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <tinyxml2.h>

#include <cstring>

namespace {

// The last dialog `id` of `subsystem` in the tasks file, since the manager
// files a later definition in place of an earlier one; null when the file no
// longer holds it.
const tinyxml2::XMLElement* find_definition(const tinyxml2::XMLDocument& document, const QString& subsystem,
                                            const QString& id)
{
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* found = nullptr;
    // An empty document has no root element; the caller takes the null result to mean that no
    // definition was found.
    if (root == nullptr) {
        return found;
    }
    for (const tinyxml2::XMLElement* container = root->FirstChildElement(vkt_vocabulary::k_subsystem);
         container != nullptr; container = container->NextSiblingElement(vkt_vocabulary::k_subsystem)) {
        if (get_xml_attribute(container, vkt_vocabulary::k_name) != subsystem) {
            continue;
        }
        // The walk takes children of every tag, so the tag is compared as well as the id: another
        // element with the same id does not match.
        for (const tinyxml2::XMLElement* dialog = container->FirstChildElement(); dialog != nullptr;
             dialog = dialog->NextSiblingElement()) {
            if (std::strcmp(dialog->Value(), vkt_vocabulary::k_dialog) == 0
                && get_xml_attribute(dialog, vkt_vocabulary::k_id) == id) {
                // There is no break here or after the container: with two dialogs "export" in the
                // subsystem, even in two containers of the same name, the second replaces the
                // first. The pointer belongs to the document and is valid only as long as that is.
                found = dialog;
            }
        }
    }
    return found;
}

}  // namespace

VKT_HOST_HELP::VKT_HOST_HELP(VKT_HOST_TASKS* tasks, QWidget* window)
    : QObject(window)
    , m_tasks(tasks)
    , m_window(window)
{
    // The handler captures this object, which is why the destructor has to take it away again. The
    // string it is passed is not used: show_help finds everything from the dialog itself.
    PLIX_DIALOG::set_help_handler([this](PLIX_DIALOG* dialog, const std::string&) { show_help(dialog); });
}

VKT_HOST_HELP::~VKT_HOST_HELP()
{
    // Without this, the next request for help would call into a destroyed object.
    PLIX_DIALOG::set_help_handler(nullptr);
}

// Called by show_help only while there is no help window. Closing the window merely hides it,
// since nothing asks Qt to delete it on close, so the same window and browser serve every later
// page.
void VKT_HOST_HELP::make_help_window()
{
    m_help_window = new QDialog(m_window, Qt::Window);
    m_help_window->setObjectName(QStringLiteral("vkt_host_help"));
    m_help_window->setModal(false);
    m_browser = new QTextBrowser(m_help_window);
    m_browser->setObjectName(QStringLiteral("vkt_host_help_page"));
    // A click on a link must not make the browser load another document in place of the help page.
    m_browser->setOpenLinks(false);
    m_browser->setAccessibleName(tr("Help page"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_help_window);
    // The Close button has the reject role, so it ends in the same reject() that QDialog calls for
    // Escape.
    connect(buttons, &QDialogButtonBox::rejected, m_help_window, &QDialog::reject);
    auto* layout = new QVBoxLayout(m_help_window);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
    // The window owns the frame object as its QObject parent, so no pointer to it is kept. The
    // frame is drawn outside the browser, in the room that the layout's margins leave.
    new VKT_HOST_FOCUS_FRAME(m_help_window);
    m_help_window->resize(620, 480);
}

void VKT_HOST_HELP::show_help(QWidget* dialog)
{
    if (dialog == nullptr) {
        return;
    }
    QString subsystem;
    QString id;
    // The definition points into this document, and the page keeps that pointer until html() has
    // run. The document is therefore declared out here and not inside the loop, where it would be
    // gone too early.
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* definition = nullptr;
    if (m_tasks->locate(dialog, &subsystem, &id)) {
        // The name is tested before the file is opened, so files of other subsystems are not
        // touched. A file that cannot be opened is passed over; the first one that can be read
        // ends the search, whether or not it yields a definition.
        for (const VKT_HOST_TASKS::SUBSYSTEM& registered : m_tasks->subsystems()) {
            QFile file(registered.file);
            if (registered.name != subsystem || !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray text = file.readAll();
            // When the text does not parse, the definition stays null and the page falls back to
            // the window title and the command.
            if (document.Parse(text.constData(), static_cast<std::size_t>(text.size())) == tinyxml2::XML_SUCCESS) {
                definition = find_definition(document, subsystem, id);
            }
            break;
        }
    }
    const auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(vkt_object_names::k_tcl_command_line_edit));
    const VKT_HOST_HELP_PAGE page(definition, dialog->windowTitle(), line != nullptr ? line->text() : QString());

    if (m_help_window == nullptr) {
        make_help_window();
    }
    m_help_window->setWindowTitle(tr("Help: %1").arg(page.title()));
    m_browser->setHtml(page.html());
    m_browser->setAccessibleDescription(tr("The help of the dialog \"%1\"").arg(page.title()));
    // The order matters: the window must be visible before it can be raised and activated, and the
    // browser gets the keyboard only in an active window. The focus change also brings the focus
    // frame to the browser.
    m_help_window->show();
    m_help_window->raise();
    m_help_window->activateWindow();
    m_browser->setFocus();
}

QString VKT_HOST_HELP::page() const
{
    // This is Qt's own rendering of the document, so its markup differs from the string that
    // html() returned.
    return m_browser != nullptr ? m_browser->toHtml() : QString();
}
