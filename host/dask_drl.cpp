// SPDX-License-Identifier: BSD-3-Clause
#include "host/dask_drl.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <unistd.h>

// Opens shared libraries with dlopen and hands out heap-allocated handles that pair the system
// handle with the path used in error texts. A load turns a bare name into a full path from the
// configured folder, or from the folder of this library's own file when none is set. Load, lookup
// and unload each clear a per-thread error text first and fill it on failure, so it must be read
// before the next such call on that thread. The folder setting is shared between threads under a
// mutex. Unloading frees the handle, which must not be used afterwards.
struct DASK_DRL_LIBRARY
{
    void* handle = nullptr;
    std::string path;
};

namespace {

// The text of the last call's failure on this thread.
thread_local std::string s_error;

struct FOLDER
{
    std::mutex mutex;
    std::string folder;  // empty: the host layer's own folder
};

FOLDER& folder_setting()
{
    // Never deleted, so the setting and its mutex stay usable in calls made while static objects
    // are being destroyed.
    static FOLDER* s_folder = new FOLDER;
    return *s_folder;
}

void fail(std::string text)
{
    s_error = std::move(text);
}

std::string dl_error_or(const char* fallback)
{
    // dlerror returns null when no error is pending, and reading it clears the pending error, so
    // it is read just once here.
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

bool ends_with_dll(const std::string& name)
{
    if (name.size() < 4) {
        return false;
    }
    const std::string tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] == 'd' || tail[1] == 'D') && (tail[2] == 'l' || tail[2] == 'L')
           && (tail[3] == 'l' || tail[3] == 'L');
}

// The folder of the file that holds this library, found with dladdr: an
// absolute path without a trailing slash; "" when it cannot be found.
std::string own_folder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&dask_drl_load), &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    std::string file = info.dli_fname;
    char resolved[PATH_MAX];
    if (realpath(file.c_str(), resolved) != nullptr) {
        file = resolved;
    }
    const std::size_t slash = file.find_last_of('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    // A file directly under the root has its only slash at position 0; cutting there would give an
    // empty text, which callers take as "unknown".
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

bool folder_is_set()
{
    FOLDER& setting = folder_setting();
    const std::lock_guard<std::mutex> lock(setting.mutex);
    return !setting.folder.empty();
}

}  // namespace

std::string dask_drl_platform_name(const char* file_name)
{
    std::string name = file_name != nullptr ? file_name : "";
    std::string folder;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        // The slash stays with the folder so that "lib" lands before the file name: "/opt/a.dll"
        // splits into "/opt/" and "a.dll".
        folder = name.substr(0, slash + 1);
        name = name.substr(slash + 1);
    }
    if (ends_with_dll(name)) {
        name.resize(name.size() - 4);
    }
    return folder + "lib" + name + DASK_DRL_NAME_SUFFIX + ".so";
}

std::string dask_drl_get_library_folder()
{
    FOLDER& setting = folder_setting();
    {
        const std::lock_guard<std::mutex> lock(setting.mutex);
        if (!setting.folder.empty()) {
            return setting.folder;
        }
    }
    return own_folder();
}

std::string dask_drl_get_host_folder()
{
    return own_folder();
}

void dask_drl_set_library_folder(const std::string& folder)
{
    FOLDER& setting = folder_setting();
    const std::lock_guard<std::mutex> lock(setting.mutex);
    setting.folder = folder;
    // Trailing slashes go, so "/opt/x//" is kept as "/opt/x"; the size check leaves a lone "/"
    // intact.
    while (setting.folder.size() > 1 && setting.folder.back() == '/') {
        setting.folder.pop_back();
    }
}

DASK_DRL_HANDLE dask_drl_load(const char* file_name)
{
    s_error.clear();
    if (file_name == nullptr || file_name[0] == '\0') {
        fail("no library name given");
        return nullptr;
    }
    std::string path;
    if (file_name[0] == '/') {
        path = file_name;
    } else if (std::strchr(file_name, '/') != nullptr) {
        fail(std::string("cannot load \"") + file_name
             + "\": a relative path is not allowed; give a bare library name or an absolute path");
        return nullptr;
    } else {
        const std::string folder = dask_drl_get_library_folder();
        if (folder.empty()) {
            fail(std::string("cannot load \"") + file_name + "\": the host's library folder is unknown");
            return nullptr;
        }
        const std::string platform_name = dask_drl_platform_name(file_name);
        path = folder + (folder.back() == '/' ? "" : "/") + platform_name;
        // Installed, the host's own libraries lie in its private folder
        // below the host layer's; the default folder looks there first.
        if (!folder_is_set()) {
            const std::string private_path = folder + "/" DASK_DRL_PRIVATE_FOLDER "/" + platform_name;
            // Only existence is tested: a private file that is present but fails to load is
            // reported as an error, with no second try in the outer folder.
            if (access(private_path.c_str(), F_OK) == 0) {
                path = private_path;
            }
        }
    }
    // Discards an error left by earlier dl calls, so that the text read after a failure belongs to
    // this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving references in libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        fail(dl_error_or(("cannot load \"" + path + "\"").c_str()));
        return nullptr;
    }
    auto* library = new DASK_DRL_LIBRARY;
    library->handle = handle;
    library->path = std::move(path);
    return library;
}

void* dask_drl_find_function(DASK_DRL_HANDLE handle, const char* name)
{
    s_error.clear();
    if (handle == nullptr || handle->handle == nullptr) {
        fail("no library handle given");
        return nullptr;
    }
    if (name == nullptr || name[0] == '\0') {
        fail("no function name given");
        return nullptr;
    }
    dlerror();
    void* function = dlsym(handle->handle, name);
    // A symbol whose address is null also counts as a failure; dlerror has no text then, so the
    // fallback is used.
    if (function == nullptr) {
        fail(dl_error_or((handle->path + ": undefined symbol: " + name).c_str()));
        return nullptr;
    }
    return function;
}

const char* dask_drl_get_error()
{
    return s_error.c_str();
}

int dask_drl_unload(DASK_DRL_HANDLE handle)
{
    s_error.clear();
    if (handle == nullptr) {
        fail("no library handle given");
        return -1;
    }
    dlerror();
    const int result = handle->handle != nullptr ? dlclose(handle->handle) : 0;
    if (result != 0) {
        fail(dl_error_or(("cannot unload \"" + handle->path + "\"").c_str()));
    }
    // Freed even when dlclose failed, so the caller cannot retry with the same handle.
    delete handle;
    return result;
}
