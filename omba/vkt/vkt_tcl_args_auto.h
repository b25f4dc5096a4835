#pragma once

// The Tcl package ::morvane::vkt 1.0: the option tables and the command
// vkt_open_dialog, and the package's entry points.

#include "omba/vkt/vkt_export.h"

#include <tcl.h>

#include <cstdint>

class WEXL_ARGS;

enum VKT_AUTO_ARGUMENT_ENUM
{
    VKT_AUTO_ARGUMENT_H = 1,
    VKT_AUTO_ARGUMENT_HELP = 2,
    VKT_AUTO_ARGUMENT_LONG_HELP = 3,
    VKT_AUTO_ARGUMENT_NAME = 4,
    VKT_AUTO_ARGUMENT_PARAMS = 5,
    VKT_AUTO_ARGUMENT_SUBSYSTEM = 6,
    VKT_AUTO_ARGUMENT_EMPTY = 7,  // only as a result: an empty or absent name
};

// A chained hash table from a static text to an option value. Keys are not
// copied and never freed; a lookup allocates nothing.
class VKT_OPTION_TABLE
{
public:
    struct NODE
    {
        const char* key;
        std::int32_t value;
        NODE* next;
        NODE* previous;
    };

    VKT_OPTION_TABLE();
    ~VKT_OPTION_TABLE();
    VKT_OPTION_TABLE(const VKT_OPTION_TABLE&) = delete;
    VKT_OPTION_TABLE& operator=(const VKT_OPTION_TABLE&) = delete;

    static std::uint32_t hash(const char* text);

    // The node of `text`, or null.
    const NODE* find(const char* text) const;
    // The value slot of `text`, made with value 0 when it is new.
    std::int32_t& find_or_insert(const char* text);
    // Grows the bucket array for `required` entries.
    void grow(std::uint32_t required);
    // Frees every node and the bucket array.
    void clear();

    std::uint32_t bucket_count() const { return m_bucket_count; }
    std::uint32_t entry_count() const { return m_entry_count; }
    std::int32_t collision_count() const { return m_collision_count; }

private:
    std::uint32_t m_bucket_count;
    std::uint32_t m_entry_count;
    NODE** m_buckets;
    std::int32_t m_collision_count;
};

// The two tables, made on first use.
VKT_OPTION_TABLE& vkt_option_table();
VKT_OPTION_TABLE& vkt_abbreviation_table();

// Option value for an option name or abbreviation; 7 for a null or empty
// text, 0 for a text that names no option.
int vkt_name_to_auto_argument(const char* text);
// The option name for the values 1 to 6; any other value is an internal error.
const char* vkt_auto_argument_to_name(int value);

// The handler of vkt_open_dialog, in Tcl's classic string-command shape.
int vkt_open_dialog_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);

// Releases the command object and clears the option tables; run when the
// module is unloaded.
void vkt_release_tcl_statics();

extern "C" {
VKT_EXPORT int Vkt_Init(Tcl_Interp* interp);
VKT_EXPORT int Vkt_Unload(Tcl_Interp* interp, int flags);
VKT_EXPORT int vkt_vkt_register_tcl();
VKT_EXPORT void vkt_vkt_unregister_tcl();
}
