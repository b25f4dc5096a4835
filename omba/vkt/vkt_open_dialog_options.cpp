// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_open_dialog_options.h"

#include "host/keft_initializer.h"
#include "omba/vkt/vkt_internal_error.h"

#include <array>

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

// The table entries of option words (vkt_open_dialog_words.h).
template <std::size_t N>
constexpr std::array<VKT_OPTION_TABLE::ENTRY, N> entries_of(const vkt_open_dialog_words::WORD (&words)[N])
{
    std::array<VKT_OPTION_TABLE::ENTRY, N> entries{};
    for (std::size_t i = 0; i < N; ++i) {
        entries[i] = VKT_OPTION_TABLE::ENTRY{words[i].text, words[i].value};
    }
    return entries;
}

constexpr auto s_option_entries = entries_of(vkt_open_dialog_words::k_options);
constexpr auto s_abbreviation_entries = entries_of(vkt_open_dialog_words::k_abbreviations);

// Set once the corresponding table has been made, so that the unload step
// clears only tables that exist.
bool s_option_table_made = false;
bool s_abbreviation_table_made = false;

}  // namespace

VKT_OPTION_TABLE& vkt_option_table()
{
    // Six entries never need more than 61 buckets: no growth.
    static VKT_OPTION_TABLE s_option_table(0, s_option_entries.data(), s_option_entries.size());
    static const bool s_noted = (s_option_table_made = true);
    (void)s_noted;
    return s_option_table;
}

VKT_OPTION_TABLE& vkt_abbreviation_table()
{
    // Grown for 52 while still empty, so the 26 entries never move.
    static VKT_OPTION_TABLE s_abbreviation_table(52, s_abbreviation_entries.data(), s_abbreviation_entries.size());
    static const bool s_noted = (s_abbreviation_table_made = true);
    (void)s_noted;
    return s_abbreviation_table;
}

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

const char* vkt_auto_argument_to_name(int value)
{
    vkt_option_table();
    if (value >= VKT_AUTO_ARGUMENT_EMPTY) {
        VKT_PACKAGE_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    if (value <= 0) {
        VKT_PACKAGE_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    return vkt_open_dialog_words::k_options[value - 1].text;
}

void vkt_clear_option_tables()
{
    if (s_option_table_made) {
        vkt_option_table().clear();
    }
    if (s_abbreviation_table_made) {
        vkt_abbreviation_table().clear();
    }
}
