// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The translations that `--lang CODE` installs: the module's
// (omba_vkt_CODE.qm), the application's own (vkt_host_CODE.qm) and the name
// picker's (lom_stev_CODE.qm), each from the data folders where the build
// or the installation puts them, and Qt's own (qtbase_CODE.qm, the texts of
// Qt's standard buttons, menus and dialogs) from Qt's translations folder.
// A translation that is missing is noted, never an error: the texts it
// would have translated stay in English.

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

class VKT_HOST_TRANSLATIONS
{
public:
    // What became of one translation, for the console.
    struct NOTE
    {
        bool found;
        QString text;  // "translation FILE", or what is missing
    };

    VKT_HOST_TRANSLATIONS();
    ~VKT_HOST_TRANSLATIONS();
    VKT_HOST_TRANSLATIONS(const VKT_HOST_TRANSLATIONS&) = delete;
    VKT_HOST_TRANSLATIONS& operator=(const VKT_HOST_TRANSLATIONS&) = delete;

    // Installs every translation for `code` that is found (the module's,
    // the application's, the picker's and Qt's), and returns a note on
    // each, in that order. From then on every text that goes through Qt's
    // translation is looked up in them; they stay installed until this
    // object goes.
    QList<NOTE> install(const QString& code);

    // The folder in which Qt keeps its own translations.
    static QString qt_translations_folder();

private:
    bool install_file(const QString& file);

    std::vector<std::unique_ptr<QTranslator>> m_translators;
};
