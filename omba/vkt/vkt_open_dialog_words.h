// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The option words of vkt_open_dialog, without their leading dash: the six
// option names and the 26 accepted abbreviations, each with its option
// value. The module builds its option tables from them; a host that reads
// a vkt_open_dialog call (to tell which dialog it opened) finds the words
// with find_option, as the command reads them.
//
// Header only and free of Qt.

#include <cstdint>
#include <string_view>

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

namespace vkt_open_dialog_words {

struct WORD
{
    const char* text;
    std::int32_t value;
};

// The option names, in the order of their values (1 to 6).
inline constexpr WORD k_options[] = {
    {"h", VKT_AUTO_ARGUMENT_H},       {"help", VKT_AUTO_ARGUMENT_HELP},     {"long_help", VKT_AUTO_ARGUMENT_LONG_HELP},
    {"name", VKT_AUTO_ARGUMENT_NAME}, {"params", VKT_AUTO_ARGUMENT_PARAMS}, {"subsystem", VKT_AUTO_ARGUMENT_SUBSYSTEM},
};

// The proper prefixes of the option names that are no option name
// themselves and begin no other option name. "h" is an option of its own.
inline constexpr WORD k_abbreviations[] = {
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
static_assert(sizeof(k_abbreviations) / sizeof(k_abbreviations[0]) == 26, "26 accepted abbreviations");

// The option value of an option name or accepted abbreviation, without its
// dash: VKT_AUTO_ARGUMENT_EMPTY for an empty word, 0 for one that names no
// option. The module answers the same from its hash tables.
inline std::int32_t find_option(std::string_view word)
{
    if (word.empty()) {
        return VKT_AUTO_ARGUMENT_EMPTY;
    }
    for (const WORD& option : k_options) {
        if (word == option.text) {
            return option.value;
        }
    }
    for (const WORD& abbreviation : k_abbreviations) {
        if (word == abbreviation.text) {
            return abbreviation.value;
        }
    }
    return 0;
}

}  // namespace vkt_open_dialog_words
