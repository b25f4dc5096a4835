#pragma once

// The options of vkt_open_dialog: their values, the two option tables (full
// names and accepted abbreviations) and the conversions between option
// values and option names that the host's command layer calls.

#include "omba/vkt/vkt_open_dialog_words.h"
#include "omba/vkt/vkt_option_table.h"

// The two tables of the module, each made on first use: the six option
// names, and the 26 accepted abbreviations.
VKT_OPTION_TABLE& vkt_option_table();
VKT_OPTION_TABLE& vkt_abbreviation_table();

// Option value for an option name or abbreviation; 7 for a null or empty
// text, 0 for a text that names no option.
int vkt_name_to_auto_argument(const char* text);
// The option name for the values 1 to 6; any other value is an internal error.
const char* vkt_auto_argument_to_name(int value);

// The module's unload step for the tables: clears those that have been made
// and leaves alone those that never were.
void vkt_clear_option_tables();
