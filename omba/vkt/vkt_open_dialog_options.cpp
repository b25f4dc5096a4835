#include "omba/vkt/vkt_open_dialog_options.h"

#include "host/keft_initializer.h"
#include "omba/vkt/vkt_internal_error.h"

#include <iterator>

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

// Indexed by VKT_AUTO_ARGUMENT_ENUM; index 0 is no option.
constexpr const char* s_auto_argument_names[7] = {"", "h", "help", "long_help", "name", "params", "subsystem"};

constexpr VKT_OPTION_TABLE::ENTRY s_option_entries[] = {
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_H], VKT_AUTO_ARGUMENT_H},
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_HELP], VKT_AUTO_ARGUMENT_HELP},
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_LONG_HELP], VKT_AUTO_ARGUMENT_LONG_HELP},
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_NAME], VKT_AUTO_ARGUMENT_NAME},
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_PARAMS], VKT_AUTO_ARGUMENT_PARAMS},
    {s_auto_argument_names[VKT_AUTO_ARGUMENT_SUBSYSTEM], VKT_AUTO_ARGUMENT_SUBSYSTEM},
};

// The proper prefixes of the option names that are no option name
// themselves and begin no other option name. "h" is an option of its own.
constexpr VKT_OPTION_TABLE::ENTRY s_abbreviation_entries[] = {
    {"he", VKT_AUTO_ARGUMENT_HELP},
    {"hel", VKT_AUTO_ARGUMENT_HELP},
    {"l", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"lo", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"lon", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"long", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"long_", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"long_h", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"long_he", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"long_hel", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"n", VKT_AUTO_ARGUMENT_NAME},
    {"na", VKT_AUTO_ARGUMENT_NAME},
    {"nam", VKT_AUTO_ARGUMENT_NAME},
    {"p", VKT_AUTO_ARGUMENT_PARAMS},
    {"pa", VKT_AUTO_ARGUMENT_PARAMS},
    {"par", VKT_AUTO_ARGUMENT_PARAMS},
    {"para", VKT_AUTO_ARGUMENT_PARAMS},
    {"param", VKT_AUTO_ARGUMENT_PARAMS},
    {"s", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"su", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"sub", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"subs", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"subsy", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"subsys", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"subsyst", VKT_AUTO_ARGUMENT_SUBSYSTEM},
    {"subsyste", VKT_AUTO_ARGUMENT_SUBSYSTEM},
};
static_assert(sizeof(s_abbreviation_entries) / sizeof(s_abbreviation_entries[0]) == 26,
              "26 accepted abbreviations");

// Set once the corresponding table has been made, so that the unload step
// clears only tables that exist.
bool s_option_table_made = false;
bool s_abbreviation_table_made = false;

}  // namespace

VKT_OPTION_TABLE& vkt_option_table()
{
    // Six entries never need more than 61 buckets: no growth.
    static VKT_OPTION_TABLE s_option_table(0, s_option_entries, std::size(s_option_entries));
    static const bool s_noted = (s_option_table_made = true);
    (void)s_noted;
    return s_option_table;
}

VKT_OPTION_TABLE& vkt_abbreviation_table()
{
    // Grown for 52 while still empty, so the 26 entries never move.
    static VKT_OPTION_TABLE s_abbreviation_table(52, s_abbreviation_entries, std::size(s_abbreviation_entries));
    static const bool s_noted = (s_abbreviation_table_made = true);
    (void)s_noted;
    return s_abbreviation_table;
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_name_to_auto_argument --
 *
 *	Converts an option name or an accepted abbreviation, without its
 *	leading dash, to its option value.
 *
 * Results:
 *	The VKT_AUTO_ARGUMENT_ENUM value; 7 for a null or empty text; 0 for
 *	a text that names no option.
 *
 * Side effects:
 *	The option table is made on the first call, the abbreviation table
 *	on the first call that is not answered by a full name.
 *
 *----------------------------------------------------------------------
 */

int vkt_name_to_auto_argument(const char* text)
{
    const VKT_OPTION_TABLE& options = vkt_option_table();
    const bool empty = text == nullptr || text[0] == '\0';
    // Both tables hash alike, so a text that is not a full name is hashed once.
    const std::uint32_t text_hash = empty ? 0 : VKT_OPTION_TABLE::hash(text);
    if (!empty) {
        if (const VKT_OPTION_TABLE::NODE* node = options.find(text, text_hash)) {
            return node->value;
        }
    }
    const VKT_OPTION_TABLE& abbreviations = vkt_abbreviation_table();
    if (empty) {
        return VKT_AUTO_ARGUMENT_EMPTY;
    }
    const VKT_OPTION_TABLE::NODE* node = abbreviations.find(text, text_hash);
    return node != nullptr ? node->value : 0;
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_auto_argument_to_name --
 *
 *	Converts an option value to its option name.
 *
 * Results:
 *	The name for the values 1 to 6.
 *
 * Side effects:
 *	Any other value is an internal error and does not return; values
 *	above the range and values below it are reported from their own lines.
 *
 *----------------------------------------------------------------------
 */

const char* vkt_auto_argument_to_name(int value)
{
    vkt_option_table();
    if (value >= VKT_AUTO_ARGUMENT_EMPTY) {
        VKT_PACKAGE_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    if (value <= 0) {
        VKT_PACKAGE_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    return s_auto_argument_names[value];
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_clear_option_tables --
 *
 *	The module's unload step for the option tables: clears the tables
 *	that have been made, without making the others.
 *
 * Side effects:
 *	The tables that exist hold no nodes and no bucket array.
 *
 *----------------------------------------------------------------------
 */

void vkt_clear_option_tables()
{
    if (s_option_table_made) {
        vkt_option_table().clear();
    }
    if (s_abbreviation_table_made) {
        vkt_abbreviation_table().clear();
    }
}
