#pragma once

// The Tcl package ::morvane::vkt 1.0: the option tables and the command
// vkt_open_dialog, and the package's entry points.

#include "omba/vkt/vkt_export.h"

#include <tcl.h>

#include <cstddef>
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
// copied and never freed; a lookup allocates nothing. The nodes and the
// bucket array are released only by clear(): the module's own tables live
// until the module is unloaded, and the unload step clears them after the
// package has been taken away.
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

    // A key and its value, for filling a table when it is made.
    struct ENTRY
    {
        const char* key;
        std::int32_t value;
    };

    // An empty table of 61 buckets.
    VKT_OPTION_TABLE();
    // A table of 61 buckets, grown for `grow_for` entries, then filled with
    // `entries` in order.
    VKT_OPTION_TABLE(std::uint32_t grow_for, const ENTRY* entries, std::size_t count);
    VKT_OPTION_TABLE(const VKT_OPTION_TABLE&) = delete;
    VKT_OPTION_TABLE& operator=(const VKT_OPTION_TABLE&) = delete;

    static std::uint32_t hash(const char* text);

    // The node of `text`, or null (also for a null text or a cleared table).
    const NODE* find(const char* text) const;
    // The same, with the text's hash already made, so that one text can be
    // looked up in several tables for the price of one hash.
    const NODE* find(const char* text, std::uint32_t text_hash) const;
    // The value slot of `text`, made with value 0 when it is new.
    std::int32_t& find_or_insert(const char* text);
    // Grows the bucket array for `required` entries.
    void grow(std::uint32_t required);
    // Frees every node and the bucket array; the counts stay.
    void clear();

    // The head of one chain, for looking at the layout.
    const NODE* bucket(std::uint32_t index) const;

    std::uint32_t bucket_count() const { return m_bucket_count; }
    std::uint32_t entry_count() const { return m_entry_count; }
    std::int32_t collision_count() const { return m_collision_count; }

private:
    NODE* find_node(const char* text, std::uint32_t text_hash) const;

    std::uint32_t m_bucket_count;
    std::uint32_t m_entry_count;
    NODE** m_buckets;
    std::int32_t m_collision_count;
};

// The two tables of the module, each made on first use: the six option
// names, and the 26 accepted abbreviations.
VKT_OPTION_TABLE& vkt_option_table();
VKT_OPTION_TABLE& vkt_abbreviation_table();

// Option value for an option name or abbreviation; 7 for a null or empty
// text, 0 for a text that names no option.
int vkt_name_to_auto_argument(const char* text);
// The option name for the values 1 to 6; any other value is an internal error.
const char* vkt_auto_argument_to_name(int value);

// The argument processing of vkt_open_dialog: parses the call's words into
// `args` with the command object, which it makes on its first call.
// Returns the layer's completion code; *handled is set when the layer has
// answered the call itself (the help options).
int vkt_open_dialog_process_arguments(WEXL_ARGS* args, bool* handled, int argc, const char** argv);

// The handler of vkt_open_dialog, in Tcl's classic string-command shape.
int vkt_open_dialog_cmd(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);

extern "C" {
VKT_EXPORT int Vkt_Init(Tcl_Interp* interp);
VKT_EXPORT int Vkt_Unload(Tcl_Interp* interp, int flags);
VKT_EXPORT int vkt_vkt_register_tcl();
VKT_EXPORT void vkt_vkt_unregister_tcl();
}
