// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

VKT_HOST_WATCH::VKT_HOST_WATCH(FILES files, RELOAD reload, QObject* parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_reload(std::move(reload))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(k_settle_milliseconds);
    connect(&m_timer, &QTimer::timeout, this, &VKT_HOST_WATCH::settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &VKT_HOST_WATCH::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &VKT_HOST_WATCH::changed);
}

VKT_HOST_WATCH::~VKT_HOST_WATCH() = default;

void VKT_HOST_WATCH::start()
{
    m_contents = read_files();
    watch_files();
}

QStringList VKT_HOST_WATCH::watched_paths() const
{
    return m_watcher.files() + m_watcher.directories();
}

// Any signal of the watcher, of a file or of a folder: the files are looked
// at once they have been quiet for a moment.
void VKT_HOST_WATCH::changed()
{
    m_timer.start();
}

/*
 * VKT_HOST_WATCH::settle --
 *	The files have been quiet for a moment: compares their contents with
 *	those of the last reload.
 *
 * Side effects:
 *	Every file is watched again first, also one that a rename replaced,
 *	so that a write while the files are read or registered is seen too
 *	and makes the next reload. When a content differs, emits reloading()
 *	and reloads.
 */
void VKT_HOST_WATCH::settle()
{
    watch_files();
    const QHash<QString, QByteArray> contents = read_files();
    QStringList differing;
    for (auto file = contents.constBegin(); file != contents.constEnd(); ++file) {
        const auto before = m_contents.constFind(file.key());
        if (before == m_contents.constEnd() || before->isNull() != file->isNull() || *before != *file) {
            differing.append(file.key());
        }
    }
    if (!differing.isEmpty()) {
        differing.sort();
        m_contents = contents;
        emit reloading(differing);
        m_reload();
        // A Tcl file named anew is compared from now on.
        const QHash<QString, QByteArray> after = read_files();
        for (auto file = after.constBegin(); file != after.constEnd(); ++file) {
            if (!m_contents.contains(file.key())) {
                m_contents.insert(file.key(), file.value());
            }
        }
        watch_files();
    }
}

// Watches every file that exists and the folder of every file, whether the
// file exists or not; the watcher drops a file that was replaced or removed.
void VKT_HOST_WATCH::watch_files()
{
    QStringList paths;
    for (const QString& file : m_files()) {
        const QFileInfo info(file);
        if (info.exists()) {
            paths.append(info.absoluteFilePath());
        }
        if (info.absoluteDir().exists()) {
            paths.append(info.absolutePath());
        }
    }
    paths.removeDuplicates();
    const QStringList watched = watched_paths();
    for (const QString& path : paths) {
        if (!watched.contains(path)) {
            m_watcher.addPath(path);
        }
    }
}

// Each file's content; a null array for a file that cannot be read.
QHash<QString, QByteArray> VKT_HOST_WATCH::read_files() const
{
    QHash<QString, QByteArray> contents;
    for (const QString& file : m_files()) {
        QFile input(file);
        QByteArray content;
        if (input.open(QIODevice::ReadOnly)) {
            content = input.readAll();
            if (content.isNull()) {
                content = QByteArray("", 0);  // empty, but there
            }
        }
        contents.insert(file, content);
    }
    return contents;
}
