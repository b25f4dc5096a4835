// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The host's dynamic-library loader.
//
// Library names are written in the host's portable form, "NAME.dll"; on this
// platform that maps to "libNAME.so". A bare name is looked up in the host's
// library folder only (by default the folder that holds the host layer's own
// library, found with dladdr, and first its private folder below it, where
// the installed host keeps the libraries that only it loads: for the Qt 5
// build <libdir>/omba_vkt, for the Qt 6 build <libdir>/omba_vkt_qt6), never
// in the current directory or on the system's search path. An absolute path is used as it stands; any other
// name with a slash in it is refused.

#include "host/host_export.h"

#include <string>

struct DASK_DRL_LIBRARY;  // opaque
using DASK_DRL_HANDLE = DASK_DRL_LIBRARY*;

// Loads a library by its host name: a bare name becomes the platform name in
// the library folder; an absolute path is used unchanged; a relative path
// with a folder in it is refused, because it would depend on the current
// directory. The library is mapped and its static constructors run. Returns
// the handle, or null on failure, with the reason in dask_drl_get_error().
HOST_EXPORT DASK_DRL_HANDLE dask_drl_load(const char* file_name);

// The exported function `name` of a loaded library; null on failure, with
// the reason in dask_drl_get_error().
HOST_EXPORT void* dask_drl_find_function(DASK_DRL_HANDLE handle, const char* name);

// The loader's text for the failure of its last call on this thread: the
// system's text (dlerror) or the loader's own ("cannot load ...: a relative
// path is not allowed ..."); "" when that call succeeded. Valid until the
// thread's next loader call.
HOST_EXPORT const char* dask_drl_get_error();

// Releases a library loaded by dask_drl_load. Returns 0 on success.
HOST_EXPORT int dask_drl_unload(DASK_DRL_HANDLE handle);

// The platform file name for a host name: "lom_stev.dll" -> "liblom_stev.so".
// A name without the ".dll" ending gets only the "lib" prefix and ".so". The
// ending is recognised in any letter case; a folder before the name is kept.
// A host layer built with Qt 6 names the libraries built with Qt 6, which
// carry "_qt6": "lom_stev.dll" -> "liblom_stev_qt6.so".
HOST_EXPORT std::string dask_drl_platform_name(const char* file_name);

// The folder in which bare names are looked up. Setting an empty text
// restores the default (the host layer's own folder).
HOST_EXPORT std::string dask_drl_get_library_folder();
HOST_EXPORT void dask_drl_set_library_folder(const std::string& folder);

// The folder of the file that holds the host layer's own library (found
// with dladdr, links resolved): the default library folder, whatever the
// setting says. "" when it cannot be found.
HOST_EXPORT std::string dask_drl_get_host_folder();
