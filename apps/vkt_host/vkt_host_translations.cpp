// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_translations.h"

#include "apps/vkt_host/vkt_host_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// Loads the translation files for one language code, installs them in the running application and
// reports on each one. install() tries three domains through translation_file() and then Qt's own
// file, passing each path to install_file(). Translators that load are held in m_translators until
// the destructor takes them out of the application.
VKT_HOST_TRANSLATIONS::VKT_HOST_TRANSLATIONS() = default;

VKT_HOST_TRANSLATIONS::~VKT_HOST_TRANSLATIONS()
{
    // Runs before the vector frees the translators, so each pointer passed here is still valid.
    for (const std::unique_ptr<QTranslator>& translator : m_translators) {
        QCoreApplication::removeTranslator(translator.get());
    }
}

QString VKT_HOST_TRANSLATIONS::qt_translations_folder()
{
    // Qt 6 names the lookup path(); location() is its deprecated Qt 5 name.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

bool VKT_HOST_TRANSLATIONS::install_file(const QString& file)
{
    auto translator = std::make_unique<QTranslator>();
    // An empty path counts as not found; on either failure the unique_ptr frees the unused
    // translator.
    if (file.isEmpty() || !translator->load(file)) {
        return false;
    }
    // Qt does not take ownership, so the vector must keep the translator alive; moving the
    // unique_ptr leaves its address unchanged.
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
    return true;
}

QList<VKT_HOST_TRANSLATIONS::NOTE> VKT_HOST_TRANSLATIONS::install(const QString& code)
{
    QList<NOTE> notes;
    for (const char* domain : {"omba_vkt", "vkt_host", "lom_stev"}) {
        const QString file = VKT_HOST_OPTIONS::translation_file(code, QLatin1String(domain));
        // Until the loop below, the text of a found note is the bare path.
        if (install_file(file)) {
            // Worded once the application's own translation is in (below).
            notes.append(NOTE{true, file});
        } else {
            notes.append(
                NOTE{false, QStringLiteral("no translation %1_%2.qm was found").arg(QLatin1String(domain), code)});
        }
    }

    // The application's translation words its own notes, also the note of
    // the module's translation, which is installed before it.
    for (NOTE& note : notes) {
        if (note.found) {
            note.text = QCoreApplication::translate("VKT_HOST_TRANSLATIONS", "translation %1").arg(note.text);
        }
    }

    const QString folder = qt_translations_folder();
    // For code "de" this is qtbase_de.qm inside Qt's folder.
    const QString qt_file = QDir(folder).absoluteFilePath(QStringLiteral("qtbase_%1.qm").arg(code));
    if (install_file(qt_file)) {
        notes.append(
            NOTE{true, QCoreApplication::translate("VKT_HOST_TRANSLATIONS", "Qt's translation %1").arg(qt_file)});
    } else {
        // Debian ships Qt's translations in a package of each major.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QLatin1String package("qt6-translations-l10n");
#else
        const QLatin1String package("qttranslations5-l10n");
#endif
        // One arg() call fills all three places, so a percent sign in the folder is not taken for
        // a placeholder.
        notes.append(NOTE{false, QStringLiteral("no translation qtbase_%1.qm was found in %2 (Debian's "
                                                "%3 has it)")
                                     .arg(code, folder, package)});
    }
    return notes;
}
