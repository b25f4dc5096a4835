// SPDX-License-Identifier: BSD-3-Clause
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

// The VKT_AUTO_ARGUMENT_ENUM value for an option name or an accepted
// abbreviation, without its leading dash; 7 for a null or empty text, 0 for a
// text that names no option. The option table is made on the first call, the
// abbreviation table on the first call that a full name does not answer.
int vkt_name_to_auto_argument(const char* text);
// The option name for the values 1 to 6; any other value is an internal error
// and does not return (values above the range and below it are reported from
// lines of their own).
const char* vkt_auto_argument_to_name(int value);

// The module's unload step for the tables: empties those that have been made
// (no nodes, no bucket array) and leaves alone those that never were.
void vkt_clear_option_tables();
