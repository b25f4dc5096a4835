// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Scopes for the global state that a test changes: each sets the state when
// it is made and puts it back when it goes, so that a check that fails and
// returns early leaves the next test what it would have had.

#include "host/dask_drl.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QTranslator>

#include <string>

// Installs `translator` in the application while it lives.
class VKT_TEST_TRANSLATOR_SCOPE
{
public:
    explicit VKT_TEST_TRANSLATOR_SCOPE(QTranslator* translator)
        : m_translator(translator)
        , m_installed(QCoreApplication::installTranslator(translator))
    {
    }
    ~VKT_TEST_TRANSLATOR_SCOPE()
    {
        if (m_installed) {
            QCoreApplication::removeTranslator(m_translator);
        }
    }
    VKT_TEST_TRANSLATOR_SCOPE(const VKT_TEST_TRANSLATOR_SCOPE&) = delete;
    VKT_TEST_TRANSLATOR_SCOPE& operator=(const VKT_TEST_TRANSLATOR_SCOPE&) = delete;

    // False when the application refused the translator (an empty one).
    bool is_installed() const { return m_installed; }

private:
    QTranslator* m_translator;
    bool m_installed;
};

// Installs the module's shipped translation for `language` ("fr") while it
// lives; the empty language installs none, which leaves the English texts.
class VKT_TEST_LANGUAGE_SCOPE
{
public:
    explicit VKT_TEST_LANGUAGE_SCOPE(const QString& language)
        : m_loaded(language.isEmpty()
                   || m_translator.load(QStringLiteral("omba_vkt_") + language, QStringLiteral(VKT_QM_FOLDER)))
        , m_installed(!language.isEmpty() && m_loaded && QCoreApplication::installTranslator(&m_translator))
        , m_ready(m_loaded && (language.isEmpty() || m_installed))
    {
    }
    ~VKT_TEST_LANGUAGE_SCOPE()
    {
        if (m_installed) {
            QCoreApplication::removeTranslator(&m_translator);
        }
    }
    VKT_TEST_LANGUAGE_SCOPE(const VKT_TEST_LANGUAGE_SCOPE&) = delete;
    VKT_TEST_LANGUAGE_SCOPE& operator=(const VKT_TEST_LANGUAGE_SCOPE&) = delete;

    // False when the translation could not be loaded or installed.
    bool is_ready() const { return m_ready; }

private:
    QTranslator m_translator;
    bool m_loaded;
    bool m_installed;
    bool m_ready;
};

// Makes the codec named `name` the local 8-bit encoding while it lives.
class VKT_TEST_LOCALE_CODEC_SCOPE
{
public:
    explicit VKT_TEST_LOCALE_CODEC_SCOPE(const char* name)
        : m_previous(QTextCodec::codecForLocale())
        , m_codec(QTextCodec::codecForName(name))
    {
        QTextCodec::setCodecForLocale(m_codec);
    }
    ~VKT_TEST_LOCALE_CODEC_SCOPE() { QTextCodec::setCodecForLocale(m_previous); }
    VKT_TEST_LOCALE_CODEC_SCOPE(const VKT_TEST_LOCALE_CODEC_SCOPE&) = delete;
    VKT_TEST_LOCALE_CODEC_SCOPE& operator=(const VKT_TEST_LOCALE_CODEC_SCOPE&) = delete;

    // The codec in effect; null when Qt knows none by that name.
    QTextCodec* codec() const { return m_codec; }

private:
    QTextCodec* m_previous;
    QTextCodec* m_codec;
};

// Points the loader's library folder at `folder` while it lives; the
// default folder comes back afterwards.
class VKT_TEST_LIBRARY_FOLDER_SCOPE
{
public:
    explicit VKT_TEST_LIBRARY_FOLDER_SCOPE(const std::string& folder) { dask_drl_set_library_folder(folder); }
    ~VKT_TEST_LIBRARY_FOLDER_SCOPE() { dask_drl_set_library_folder(std::string()); }
    VKT_TEST_LIBRARY_FOLDER_SCOPE(const VKT_TEST_LIBRARY_FOLDER_SCOPE&) = delete;
    VKT_TEST_LIBRARY_FOLDER_SCOPE& operator=(const VKT_TEST_LIBRARY_FOLDER_SCOPE&) = delete;
};
