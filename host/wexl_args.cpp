// SPDX-License-Identifier: BSD-3-Clause
// Commands with declared options: the option list and usage text of a
// command, and the parsing of the words of one call against its declaration.

#include "host/wexl_private.h"

#include "host/huv_util.h"

#include <algorithm>

namespace {

// Tcl's way of listing choices: "a", "a or b", "a, b, or c".
std::string join_choices(const std::vector<std::string>& choices)
{
    // The separator depends on the total count and "or" goes before the last item, so {"-a", "-b"}
    // gives "-a or -b" and {"-a", "-b", "-c"} gives "-a, -b, or -c". One choice comes back
    // unchanged and none gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) {
            text.append(choices.size() > 2 ? ", " : " ");
            if (i + 1 == choices.size()) {
                text.append("or ");
            }
        }
        text.append(choices[i]);
    }
    return text;
}

// Both fields must be zero to end the array, so a record of kind WEXL_KIND_NONE with a nonzero
// option does not stop a scan. Every loop over the records relies on this end record, as no count
// is stored.
bool is_end_record(const WEXL_ARGUMENT& record)
{
    return record.option == 0 && record.kind == WEXL_KIND_NONE;
}

// The name of an argument record's option, "" when the definition gives none.
std::string record_name(const WEXL_CMD_DEFINITION* definition, const WEXL_ARGUMENT& record)
{
    if (definition == nullptr || definition->value_to_name == nullptr) {
        return std::string();
    }
    return huv_text_or_empty(definition->value_to_name(record.option));
}

// The order is fixed: m_help_values uses the same indexes, and usage() and the parser treat index
// 2 as the long form.
const char* const s_help_names[3] = {"h", "help", "long_help"};

}  // namespace

WEXL_CMD::WEXL_CMD(const WEXL_CMD_DEFINITION* definition)
    : m_definition(definition)
    , m_help_values{0, 0, 0}
{
    // The help names are resolved once, through the same function as the words of a call. A value
    // left at 0 means that the definition does not know the name, and that help option is then
    // neither listed nor recognised.
    if (definition != nullptr && definition->name_to_value != nullptr) {
        for (int i = 0; i < 3; ++i) {
            m_help_values[i] = definition->name_to_value(s_help_names[i]);
        }
    }
}

WEXL_CMD::~WEXL_CMD() = default;

const WEXL_ARGUMENT* WEXL_CMD::find_argument(int option) const
{
    // 0 is the value for "no such option", so it must not match a record; the parser relies on
    // this to turn unresolved words into errors.
    if (option == 0 || m_definition == nullptr || m_definition->arguments == nullptr) {
        return nullptr;
    }
    for (const WEXL_ARGUMENT* record = m_definition->arguments; !is_end_record(*record); ++record) {
        if (record->option == option) {
            return record;
        }
    }
    return nullptr;
}

std::string WEXL_CMD::option_list() const
{
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        if (m_help_values[i] != 0) {
            names.push_back(std::string("-") + s_help_names[i]);
        }
    }
    if (m_definition != nullptr && m_definition->arguments != nullptr) {
        for (const WEXL_ARGUMENT* record = m_definition->arguments; !is_end_record(*record); ++record) {
            names.push_back("-" + record_name(m_definition, *record));
        }
    }
    // Sorting comes first because std::unique drops only adjacent duplicates, which arise when a
    // definition also has a record for a help option.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return join_choices(names);
}

std::string WEXL_CMD::usage() const
{
    const char* name = m_definition != nullptr ? huv_text_or_empty(m_definition->name) : "";
    std::string text = name;
    if (m_definition != nullptr && m_definition->family != nullptr && m_definition->family[0] != '\0') {
        text.append(" (").append(m_definition->family).append(")");
    }
    if (m_definition != nullptr && m_definition->summary != nullptr && m_definition->summary[0] != '\0') {
        text.append(": ").append(m_definition->summary);
    }
    text.append("\nUsage: ").append(name).append(" ?-option value ...?\nOptions:");

    // Option lines are collected and sorted apart from the text, so that record order does not
    // matter and the help options still come last. A required one-word option gives "  -name value
    // (required)".
    std::vector<std::string> lines;
    if (m_definition != nullptr && m_definition->arguments != nullptr) {
        for (const WEXL_ARGUMENT* record = m_definition->arguments; !is_end_record(*record); ++record) {
            std::string line = "  -" + record_name(m_definition, *record);
            line.append(record->kind == WEXL_KIND_LIST ? " list" : " value");
            if (record->required != 0) {
                line.append(" (required)");
            }
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) {
        text.append("\n").append(line);
    }
    // The first name found opens the line and the second is joined to it: "  -h, -help: show this
    // usage", or "  -help: show this usage" when "h" is unknown.
    std::string short_help;
    for (int i = 0; i < 2; ++i) {
        if (m_help_values[i] != 0) {
            short_help.append(short_help.empty() ? "  -" : ", -").append(s_help_names[i]);
        }
    }
    if (!short_help.empty()) {
        text.append("\n").append(short_help).append(": show this usage");
    }
    if (m_help_values[2] != 0) {
        text.append("\n  -long_help: show this usage and the description of the command");
    }
    return text;
}

WEXL_ARGS::WEXL_ARGS() = default;

WEXL_ARGS::~WEXL_ARGS() = default;

// Fills m_options, which the two getters then read. Each exit through an error or a help option
// empties it again, so the getters return null after such a call. Texts and lists handed out for
// an earlier call end here too.
int WEXL_ARGS::process_tcl_command_arguments(const WEXL_CMD* cmd, bool* handled, int argc, const char** argv)
{
    using wexl_private::set_result;
    Tcl_Interp* interp = wexl_private::command_interpreter();
    m_options.clear();
    if (handled != nullptr) {
        *handled = false;
    }
    if (cmd == nullptr || cmd->definition() == nullptr) {
        set_result(interp, "no command declaration");
        return TCL_ERROR;
    }
    const WEXL_CMD_DEFINITION* definition = cmd->definition();

    // Steps over pairs, starting after the command's own name. In "cmd -name -x", "-x" is consumed
    // as the value and never looked up as an option.
    for (int i = 1; i < argc; i += 2) {
        const char* word = huv_text_or_empty(argv[i]);
        int option = 0;
        // A word without a dash keeps option at 0 and ends in the "bad option" error below.
        if (word[0] == '-' && definition->name_to_value != nullptr) {
            option = definition->name_to_value(word + 1);
        }
        // The test against 0 is needed because unknown help names are stored as 0; without it, an
        // unresolved word would count as a request for help.
        if (option != 0
            && (option == cmd->m_help_values[0] || option == cmd->m_help_values[1]
                || option == cmd->m_help_values[2])) {
            std::string text = cmd->usage();
            if (option == cmd->m_help_values[2]) {
                // The declaration's own text, else the host's description.
                const char* description = definition->long_help != nullptr
                                              ? definition->long_help
                                              : wexl_private::command_description(definition);
                if (description != nullptr) {
                    text.append("\n\n").append(description);
                }
            }
            // Help ends the parse at once: later words are not looked at and required options are
            // not checked, but an error in an earlier pair has already been returned.
            set_result(interp, text);
            if (handled != nullptr) {
                *handled = true;
            }
            m_options.clear();
            return TCL_OK;
        }
        const WEXL_ARGUMENT* record = cmd->find_argument(option);
        if (record == nullptr) {
            set_result(interp, std::string("bad option \"") + word + "\": must be " + cmd->option_list());
            m_options.clear();
            return TCL_ERROR;
        }
        // Checked after the name, so an unknown last word is reported as a bad option rather than
        // as a missing value.
        if (i + 1 >= argc) {
            set_result(interp, std::string("missing value for option \"") + word + "\"");
            m_options.clear();
            return TCL_ERROR;
        }
        const char* value = huv_text_or_empty(argv[i + 1]);

        auto given = std::find_if(m_options.begin(), m_options.end(),
                                  [option](const OPTION& o) { return o.option == option; });
        // A repeated option reuses its slot, so "-name a -name b" leaves only "b", and a repeated
        // list replaces the earlier one instead of extending it.
        if (given == m_options.end()) {
            given = m_options.emplace(m_options.end());
        }
        OPTION& slot = *given;
        slot.option = option;
        // Kept for list options as well, so that get_one_arg_option can return the unsplit word.
        slot.one = value;
        slot.storage.clear();
        slot.values.clear();
        if (record->kind == WEXL_KIND_LIST) {
            int count = 0;
            const char** elements = nullptr;
            if (Tcl_SplitList(interp, value, &count, &elements) != TCL_OK) {
                // The message of Tcl_SplitList is kept when there is one; this text is only the
                // fallback.
                if (interp == nullptr || Tcl_GetStringResult(interp)[0] == '\0') {
                    set_result(interp, std::string("bad list for option \"") + word + "\"");
                }
                m_options.clear();
                return TCL_ERROR;
            }
            // The elements are copied before the block from Tcl_SplitList, which holds the
            // pointers and their texts together, is freed. The pointers in values are taken only
            // once storage is complete, since a growing vector would move its strings.
            slot.storage.assign(elements, elements + count);
            Tcl_Free(reinterpret_cast<char*>(elements));
            for (const std::string& element : slot.storage) {
                slot.values.push_back(element.c_str());
            }
        } else {
            slot.values.push_back(slot.one.c_str());
        }
    }

    // Runs after all pairs are read because options may come in any order. Matching is by option
    // value, so an abbreviation satisfies it, and so does an empty value.
    if (definition->arguments != nullptr) {
        for (const WEXL_ARGUMENT* record = definition->arguments; !is_end_record(*record); ++record) {
            if (record->required == 0) {
                continue;
            }
            const bool given = std::any_of(m_options.begin(), m_options.end(),
                                           [record](const OPTION& o) { return o.option == record->option; });
            if (!given) {
                set_result(interp, "missing required option \"-" + record_name(definition, *record) + "\"");
                m_options.clear();
                return TCL_ERROR;
            }
        }
    }
    return TCL_OK;
}

const char* WEXL_ARGS::get_one_arg_option(int option) const
{
    for (const OPTION& given : m_options) {
        if (given.option == option) {
            return given.one.c_str();
        }
    }
    return nullptr;
}

// For a list option given as {}, the result is an empty list, not null; a one-word option given as
// {} yields a list holding one empty text.
std::list<const char*>* WEXL_ARGS::get_mult_arg_option(int option)
{
    for (OPTION& given : m_options) {
        if (given.option == option) {
            return &given.values;
        }
    }
    return nullptr;
}
