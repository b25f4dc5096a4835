// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The vocabulary of dialog definitions, in one place: the element names, the
// attributes each element takes, which of them are flags, the rule that
// turns a flag on, and what a place marker of the command template is
// (find_marker, at the end). The module reads definitions with these names
// and rules; the host's tasks reader and the definition checker take them
// from here too, so that none of them can disagree on what a definition
// means. The names of the tasks file that holds definitions are the
// checker's (checker/vkt_tasks_vocabulary.h).
//
// Header only and free of Qt and tinyxml2, so that programs that do not link
// the module can use it.

#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

namespace vkt_vocabulary {

// ---------------------------------------------------------------------------
// Elements of a definition

inline constexpr char k_dialog[] = "dialog";
inline constexpr char k_title[] = "title";
inline constexpr char k_tcl[] = "tcl";
inline constexpr char k_checkbox[] = "checkbox";
inline constexpr char k_field[] = "field";
inline constexpr char k_combobox[] = "combobox";
inline constexpr char k_label[] = "label";

// ---------------------------------------------------------------------------
// Attributes of a definition

inline constexpr char k_id[] = "id";                              // dialog
inline constexpr char k_pushpin[] = "pushpin";                    // dialog, flag
inline constexpr char k_value[] = "value";                        // checkbox, field, combobox
inline constexpr char k_default[] = "default";                    // checkbox (flag), field (text)
inline constexpr char k_quotes[] = "quotes";                      // field, flag
inline constexpr char k_braces[] = "braces";                      // field, flag
inline constexpr char k_show_name_picker[] = "show_name_picker";  // field, flag
inline constexpr char k_cmd[] = "cmd";                            // combobox
inline constexpr char k_linked_field[] = "linked_field";          // combobox
inline constexpr char k_word_wrap[] = "word_wrap";                // label, flag

// ---------------------------------------------------------------------------
// What each element of a definition takes

struct ATTRIBUTE
{
    const char* name;
    bool flag;  // on only when exactly "true"
};

struct ELEMENT
{
    const char* name;
    const ATTRIBUTE* attributes;
    std::size_t attribute_count;
    bool contributes;  // fills a place marker of the command template
    // Filed by its name in its dialog: a preset "name=value" sets it, and
    // no two filed components of a dialog share a name.
    bool filed_by_name;
};

inline constexpr ATTRIBUTE k_dialog_attributes[] = {{k_id, false}, {k_pushpin, true}};
inline constexpr ATTRIBUTE k_checkbox_attributes[] = {{k_value, false}, {k_default, true}};
inline constexpr ATTRIBUTE k_field_attributes[] = {
    {k_value, false}, {k_default, false}, {k_quotes, true}, {k_braces, true}, {k_show_name_picker, true}};
inline constexpr ATTRIBUTE k_combobox_attributes[] = {{k_value, false}, {k_cmd, false}, {k_linked_field, false}};
inline constexpr ATTRIBUTE k_label_attributes[] = {{k_word_wrap, true}};

// The dialog element and its children, in the order the module knows them.
inline constexpr ELEMENT k_elements[] = {
    {k_dialog, k_dialog_attributes, std::size(k_dialog_attributes), false, false},
    {k_title, nullptr, 0, false, false},
    {k_tcl, nullptr, 0, false, false},
    {k_checkbox, k_checkbox_attributes, std::size(k_checkbox_attributes), true, true},
    {k_field, k_field_attributes, std::size(k_field_attributes), true, true},
    {k_combobox, k_combobox_attributes, std::size(k_combobox_attributes), true, false},
    {k_label, k_label_attributes, std::size(k_label_attributes), false, false},
};

// ---------------------------------------------------------------------------
// Examples of a definition
//
// A dialog may hold "example" elements after its components, each a test
// and a piece of help: the presets, written as vkt_open_dialog's -params
// takes them (a Tcl list of NAME=VALUE), the combo box items to choose (a
// Tcl list of COMBOBOX=ITEM, COMBOBOX being the combo box's name), a short
// description, and as the element text the command that the dialog then
// shows. The module reads none of it: it skips the element as it skips
// every element not named here, so it is not one of
// k_elements. The checker and vkt_host read it.

inline constexpr char k_example[] = "example";
inline constexpr char k_params[] = "params";            // example
inline constexpr char k_choose[] = "choose";            // example
inline constexpr char k_description[] = "description";  // example

// Presets and choices are split at their first "=", as the manager splits
// presets: "Pattern=a=b" presets "a=b".
inline constexpr char k_example_separator = '=';

inline constexpr ATTRIBUTE k_example_attributes[] = {{k_params, false}, {k_choose, false}, {k_description, false}};
inline constexpr ELEMENT k_example_element = {k_example, k_example_attributes, std::size(k_example_attributes), false,
                                              false};

// The element called `name`; null when k_elements holds no such element.
inline const ELEMENT* find_element(std::string_view name)
{
    for (const ELEMENT& element : k_elements) {
        if (name == element.name) {
            return &element;
        }
    }
    return nullptr;
}

// The attribute `name` of `element`; null when the element does not take it.
inline const ATTRIBUTE* find_attribute(const ELEMENT& element, std::string_view name)
{
    for (std::size_t i = 0; i < element.attribute_count; ++i) {
        if (name == element.attributes[i].name) {
            return &element.attributes[i];
        }
    }
    return nullptr;
}

// Whether a flag's text turns it on: only exactly "true" does; "True",
// "1", "yes" and " true" leave it off, and so does an absent attribute.
inline bool is_flag_on(const char* text)
{
    return text != nullptr && std::strcmp(text, "true") == 0;
}

// The same rule for a text of known length (a preset value, for example),
// which may hold a zero byte: "true" followed by anything is off.
inline bool is_flag_on(std::string_view text)
{
    return text == "true";
}

// ---------------------------------------------------------------------------
// Place markers of the command template (the text of "tcl")
//
// A place marker is a "%" with the whole run of ASCII digits that follows
// it, when that run is not empty and does not begin with "0": "%1", "%12".
// Its number counts the contributing elements (those whose `contributes` is
// true) in document order, from 1. "%0", "%01", a "%" that no digit follows
// and a marker numbered beyond the last contributing element are plain
// text and stay in the command. The run is always taken whole: "%10" is
// marker 10, never marker 1 and a "0".

inline constexpr char k_marker_sign = '%';

struct MARKER
{
    std::size_t begin;   // index of the "%"
    std::size_t end;     // one past its last digit
    std::size_t number;  // from 1; too large a number reads as the largest std::size_t
};

/*
 * find_marker_or_plain_run --
 *
 *	Finds the first "%" that begins at or after `from` in the `size` code
 *	units at `text` and is followed by at least one digit, with the whole
 *	run of digits: a place marker, or a "%0…" run that stays plain text.
 *	The code units are bytes of UTF-8 (char) or units of UTF-16 (char16_t,
 *	unsigned short), since the sign and the digits are ASCII in both.
 *
 * Results:
 *	True with the run in *marker and, in *fills, whether it is a place
 *	marker (its digits do not begin with "0"); false when none is left.
 */
template <typename CODE_UNIT>
bool find_marker_or_plain_run(const CODE_UNIT* text, std::size_t size, std::size_t from, MARKER* marker, bool* fills)
{
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    for (std::size_t sign = from; sign < size; ++sign) {
        if (text[sign] != CODE_UNIT(k_marker_sign)) {
            continue;
        }
        std::size_t end = sign + 1;
        std::size_t number = 0;
        while (end < size && text[end] >= CODE_UNIT('0') && text[end] <= CODE_UNIT('9')) {
            const std::size_t digit = std::size_t(text[end] - CODE_UNIT('0'));
            number = number > (largest - digit) / 10 ? largest : number * 10 + digit;
            ++end;
        }
        if (end > sign + 1) {
            *marker = MARKER{sign, end, number};
            *fills = text[sign + 1] != CODE_UNIT('0');
            return true;
        }
    }
    return false;
}

/*
 * find_marker --
 *
 *	Finds the first place marker that begins at or after `from` in the
 *	`size` code units at `text` (see find_marker_or_plain_run).
 *
 * Results:
 *	True with the marker in *marker; false when no marker is left.
 */
template <typename CODE_UNIT>
bool find_marker(const CODE_UNIT* text, std::size_t size, std::size_t from, MARKER* marker)
{
    bool fills = false;
    while (find_marker_or_plain_run(text, size, from, marker, &fills)) {
        if (fills) {
            return true;
        }
        // The digits belong to no marker; the next "%" cannot stand among
        // them.
        from = marker->end;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The longest command
//
// The most characters (UTF-16 code units, as QString counts them) that a
// dialog's command may hold, after its blanks are collapsed: 2^24. A
// dialog shows a command up to this length whole, and runs it on OK; a
// longer one it neither shows nor runs, and says so. Qt's text layout,
// which the command line goes through, writes out of bounds for a line of
// 136,348,161 characters or more (Qt 5.15 and Qt 6, one glyph per
// character), and below that takes about 40 bytes per character: the
// bound keeps a factor of 8 to the first, for scripts that make several
// glyphs of one character, and about 640 MB to the second. A reader of
// definitions can warn of a template and defaults whose command can grow
// beyond it.
inline constexpr int k_longest_command = 1 << 24;

// ---------------------------------------------------------------------------
// Contributions
//
// A field or a combo box writes its contribution with QString::arg into a
// pattern of two markers: its value for "%1", then its text for the lowest
// marker left. The value's own markers "%1" and "%2" are taken by those
// two; only higher ones stay in the contribution for later passes. A check
// box contributes its value as written.

inline constexpr char k_pattern[] = "%1 %2";
inline constexpr char k_quoted_pattern[] = "%1 \"%2\"";
inline constexpr char k_braced_pattern[] = "%1 {%2}";

// The lowest marker of a component's value that stays in its contribution.
inline std::size_t lowest_marker_kept(const ELEMENT& element)
{
    return std::strcmp(element.name, k_checkbox) == 0 ? 1 : 3;
}

}  // namespace vkt_vocabulary
