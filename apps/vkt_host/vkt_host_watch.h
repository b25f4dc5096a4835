// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// --watch: registers the tasks files again by itself when one of them or a
// Tcl file that they source changes on disk. Editors save in two ways: by
// writing the file in place, or by writing a new file and renaming it over
// the old one, which replaces the file that was watched. So the folders of
// the files are watched too, a file is watched again after every change,
// and what counts as a change is a different content (or a file that came
// or went), not a signal. Several writes in quick succession make one
// reload: each change restarts a short single-shot timer.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class VKT_HOST_WATCH : public QObject
{
    Q_OBJECT

public:
    // The files to watch, asked again after every reload (the Tcl file
    // that a tasks file names may change with it).
    using FILES = std::function<QStringList()>;
    // Registers the files again.
    using RELOAD = std::function<void()>;

    // How long the files must stay unchanged before the reload, in ms.
    static constexpr int k_settle_milliseconds = 200;

    VKT_HOST_WATCH(FILES files, RELOAD reload, QObject* parent = nullptr);
    ~VKT_HOST_WATCH() override;

    // Begins watching the files as they are now; call after the first load.
    void start();

    // The files and folders watched now.
    QStringList watched_paths() const;

signals:
    // A change was seen and the files are about to be registered again;
    // `files` are those whose content changed.
    void reloading(const QStringList& files);

private:
    void changed();
    void settle();
    void watch_files();
    QHash<QString, QByteArray> read_files() const;

    FILES m_files;
    RELOAD m_reload;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QHash<QString, QByteArray> m_contents;  // each file's content at the last reload; a null array: missing
};
