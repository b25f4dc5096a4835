// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The host's Tcl command layer over one real Tcl 8.6 interpreter.
//
// Packages register tables of classic string commands with the layer; the
// layer creates them in the host's interpreter (also when the interpreter is
// handed over after the registration) and parses the words of each call for
// commands that declare their options in a WEXL_CMD_DEFINITION.
//
// Everything here runs on the thread of the interpreter; nothing is locked.

#include "host/host_export.h"

#include <tcl.h>

#include <QStringList>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The host's interpreter

// Creates the host's interpreter the way the host application does
// (Tcl_FindExecutable, Tcl_CreateInterp, Tcl_Init) and hands it to the layer.
// Returns null, with the reason in *error when given, if Tcl_Init fails.
HOST_EXPORT Tcl_Interp* wexl_create_interpreter(std::string* error = nullptr);

// Hands the host's interpreter to the layer (null takes it away). The
// commands of every registered package are created in it at once. An
// interpreter taken away keeps the commands created in it; the layer learns
// from Tcl when they or the interpreter are deleted. The global variable
// wexl_qt_major of the interpreter is set to the major of this build's Qt
// ("5" or "6"): a package index that is installed for both majors offers
// only the build that this process can load.
HOST_EXPORT void wexl_set_interpreter(Tcl_Interp* interp);

// The host's interpreter; null while there is none.
HOST_EXPORT Tcl_Interp* wexl_get_interpreter();

// Whether the host loads its Tcl packages dynamically, through Tcl's own
// `load` of a library file, rather than by linking or dlopen-ing them first.
// A module asks this once, while it is being loaded; the host sets it
// before. Also true while the environment variable WEXL_DYNAMIC_LOAD is
// "1": a package index sets it around its `load`, so that a module loaded
// by Tcl in a process that never told the layer (a plain tclsh) knows it
// too. False otherwise.
HOST_EXPORT bool wexl_is_dynamically_loading();
HOST_EXPORT void wexl_set_dynamically_loading(bool dynamically);

// ---------------------------------------------------------------------------
// Package setup

// One entry of a command table; a table ends with an entry whose proc is null.
// The third field is reserved and must be null.
struct WEXL_CALLBACK
{
    Tcl_CmdProc* proc;
    const char* name;
    void* reserved;
};
static_assert(sizeof(WEXL_CALLBACK) == 24, "WEXL_CALLBACK is three pointers");

// wexl_begin_package_setup and wexl_end_package_setup enclose either
// wexl_register_callbacks or wexl_unregister_package for one package.
// `library` and `setup_name` name the library file and its setup entry for
// the host's records and may be null; `unregistering` says which of the two
// calls follows.
HOST_EXPORT void wexl_begin_package_setup(const char* package, const char* version, const char* library,
                                          const char* setup_name, bool unregistering);
HOST_EXPORT void wexl_end_package_setup();

// Makes the commands of `table` known for the package in setup and creates
// them in the host's interpreter when there is one. The table must stay valid
// while the package is registered. A command's client datum is the entry.
// A command of the same name registered before for the package is replaced.
// Called outside a registering setup, it warns and does nothing.
HOST_EXPORT void wexl_register_callbacks(WEXL_CALLBACK* table);

// Deletes the commands of the package in setup from `interp` and forgets the
// package. Commands that the layer created in an interpreter that was taken
// away are deleted there too. In `interp`, a package of that name that is
// provided ("package present") is taken away; its "package ifneeded" scripts
// are kept, so that it can be required again. Called outside an
// unregistering setup, it warns and does nothing.
HOST_EXPORT void wexl_unregister_package(Tcl_Interp* interp);

// The packages registered now, and the commands of one of them.
HOST_EXPORT std::vector<std::string> wexl_get_registered_packages();
HOST_EXPORT std::vector<std::string> wexl_get_package_commands(const char* package);

// ---------------------------------------------------------------------------
// Commands with declared options

// Value kinds of an argument record.
enum WEXL_VALUE_KIND : std::int32_t
{
    WEXL_KIND_NONE = 0,    // ends the record array
    WEXL_KIND_STRING = 1,  // the option takes one word
    WEXL_KIND_LIST = 5,    // the option takes one word, split as a Tcl list
    // Any other kind takes one word, like WEXL_KIND_STRING.
};

// One 32-byte argument record; an array of them ends with an all-zero record.
struct WEXL_ARGUMENT
{
    std::int32_t option;    // the option's value, as the conversion functions give it
    std::int32_t kind;      // a WEXL_VALUE_KIND
    std::uint8_t required;  // first flag: 1 when a call must give the option
    std::uint8_t multiple;  // second flag: 1 when the values are read with get_mult_arg_option
    std::uint8_t reserved[22];
};
static_assert(sizeof(WEXL_ARGUMENT) == 32, "WEXL_ARGUMENT is 32 bytes");

// A command's declaration: nine pointer-sized fields.
struct WEXL_CMD_DEFINITION
{
    const char* family;                       // the family of the command, shown in its help ("vkt")
    const char* name;                         // the command's name
    const char* (*value_to_name)(int value);  // option value -> option name
    int (*name_to_value)(const char* text);   // option name or abbreviation -> value, 0 for none
    const char* summary;                      // one line of help; null: none
    const char* long_help;                    // the text of -long_help; null: the host's own description, if any
    const WEXL_ARGUMENT* arguments;           // the argument records
    const void* reserved_1;                   // null
    const void* reserved_2;                   // null
};
static_assert(sizeof(WEXL_CMD_DEFINITION) == 9 * sizeof(void*), "WEXL_CMD_DEFINITION is nine pointers");

// A command built from its definition. The definition must outlive it.
// The option names "h", "help" and "long_help", as the definition's
// name_to_value resolves them, are the layer's help options.
//
// Dispatch of every registered command: the table's procedure runs with the
// throwing internal-error handler installed; an internal error raised in it
// (or any other C++ exception) becomes TCL_ERROR with the report's line as
// the interpreter's result.
class HOST_EXPORT WEXL_CMD
{
public:
    explicit WEXL_CMD(const WEXL_CMD_DEFINITION* definition);
    ~WEXL_CMD();
    WEXL_CMD(const WEXL_CMD&) = delete;
    WEXL_CMD& operator=(const WEXL_CMD&) = delete;

    const WEXL_CMD_DEFINITION* definition() const { return m_definition; }

    // The record for an option value, or null.
    const WEXL_ARGUMENT* find_argument(int option) const;

    // The command's options for an error message: the help options that the
    // definition knows and the options of its argument records, each with a
    // leading dash, sorted and joined in Tcl's manner:
    // "-h, -help, -long_help, -name, -params, or -subsystem"
    std::string option_list() const;

    // The usage text that the help options return: a first line with the
    // command's name, its family and its summary, the calling form, and one
    // line per option, sorted by name, with the value it takes ("value" for
    // one word, "list" for a Tcl list) and whether it is required; then the
    // help options.
    std::string usage() const;

private:
    const WEXL_CMD_DEFINITION* m_definition;
    int m_help_values[3];  // the values of "h", "help" and "long_help"
    friend class WEXL_ARGS;
};

// The parsed words of one call.
class HOST_EXPORT WEXL_ARGS
{
public:
    WEXL_ARGS();
    ~WEXL_ARGS();
    WEXL_ARGS(const WEXL_ARGS&) = delete;
    WEXL_ARGS& operator=(const WEXL_ARGS&) = delete;

    // Parses the words argv[1] .. argv[argc - 1] as "-option value" pairs in
    // any order; the last of a repeated option wins. Option names (after the
    // dash) are resolved only through the definition's name_to_value; a word
    // without a dash is a bad option; the word after an option is its value
    // even when it begins with a dash. The options given earlier to this
    // object are forgotten first. Returns TCL_OK when the
    // command may go on. A help option puts the usage into the interpreter's
    // result, sets *handled and returns TCL_OK. Errors leave a message in the
    // interpreter's result and return TCL_ERROR:
    //   bad option "-x": must be -h, -help, ..., or -subsystem
    //   missing value for option "-name"
    //   missing required option "-name"
    //   the message of Tcl_SplitList for a list value that does not split
    // The interpreter is the one running the command (the host's).
    int process_tcl_command_arguments(const WEXL_CMD* cmd, bool* handled, int argc, const char** argv);

    // The value of an option of kind WEXL_KIND_STRING; null when not given.
    // For a list option, the word as it was given.
    const char* get_one_arg_option(int option) const;

    // The values of an option read as several values, in order; null when
    // the option was not given (an empty list when it was given empty). A
    // one-word option gives a list of its one value.
    // The list and its texts live as long as this object.
    std::list<const char*>* get_mult_arg_option(int option);

private:
    // One given option: its single value or its list of values.
    struct OPTION
    {
        int option = 0;
        std::string one;
        std::vector<std::string> storage;
        std::list<const char*> values;
    };
    std::list<OPTION> m_options;  // a list, so that handed-out pointers stay valid
};

// ---------------------------------------------------------------------------
// Running commands, and the journal of the layer's calls

// Evaluates `command` (UTF-8) in the host's interpreter at global level and
// returns when it has finished, with the completion code (TCL_OK for
// success) and the result text in *result, the error message on failure.
// `quiet` true: the command is the caller's own business (a combo box filling
// its items) and is not reported to the post observer; false: it is, so that
// the host can echo it in its console. A quiet post runs under the time
// limit of quiet posts (wexl_set_quiet_post_time_limit below); a post that
// is not quiet is never limited. Without an interpreter: TCL_ERROR and
// the message "no Tcl interpreter". The interpreter's result and error state
// are restored afterwards, so a post from inside a running command leaves
// that command's result alone. Tcl turns "break" and "continue" at global
// level into errors, as in any top-level evaluation.
HOST_EXPORT int wexl_post(const char* command, bool quiet, std::string* result);

// Called after every non-quiet wexl_post with the command, the code and the result.
using WEXL_POST_OBSERVER = void (*)(const char* command, int code, const std::string& result, void* data);
HOST_EXPORT void wexl_set_post_observer(WEXL_POST_OBSERVER observer, void* data);

// The time limit of quiet posts, in milliseconds; 0 (or less) sets none.
// 5000 unless set. A quiet post runs under a time limit on the host's
// interpreter (Tcl's own resource limits), so that a command that never
// returns, such as a combo box's item command caught in a loop, cannot hold
// the host: once the time is up, Tcl stops the command and the post fails
// with TCL_ERROR and Tcl's message "time limit exceeded", like any failing
// command. Tcl looks at the clock between commands, so one command that
// blocks by itself (exec of a slow program, after 10000) is stopped only
// when it returns. The limit is cleared when the post ends, and the
// interpreter then runs as before; posts that are not quiet (what a person
// typed, what a dialog's OK emits) are never limited. A quiet post made
// while a time limit is set already (inside another quiet post, or under a
// limit of the integrator's own) runs under that limit and leaves it as it
// is.
HOST_EXPORT void wexl_set_quiet_post_time_limit(int milliseconds);
HOST_EXPORT int wexl_get_quiet_post_time_limit();

// Called after a quiet wexl_post that the time limit stopped, with the
// command, the code (TCL_ERROR) and Tcl's message, so that the host can say
// which command ran too long.
HOST_EXPORT void wexl_set_stopped_post_observer(WEXL_POST_OBSERVER observer, void* data);

// Called after a quiet wexl_post that ran longer than the time limit and
// that the limit could not stop, because one command blocked by itself
// (exec of a slow program) until after the time was up; with the command
// and the milliseconds that the post took. The post's outcome is its own.
using WEXL_OVERRUN_OBSERVER = void (*)(const char* command, long long milliseconds, void* data);
HOST_EXPORT void wexl_set_overrun_post_observer(WEXL_OVERRUN_OBSERVER observer, void* data);

// A journal of the layer's calls, for the host's diagnostics and tests: while
// set, every package-setup and interpreter call appends its name and its
// first text argument, for example "wexl_begin_package_setup ::morvane::vkt".
// Journaled: wexl_create_interpreter, wexl_set_interpreter,
// wexl_get_interpreter, wexl_is_dynamically_loading,
// wexl_begin_package_setup (package), wexl_end_package_setup,
// wexl_register_callbacks, wexl_unregister_package and wexl_post (command).
HOST_EXPORT void wexl_set_journal(std::vector<std::string>* journal);

// ---------------------------------------------------------------------------
// Lists

// Splits a text by the Tcl list rules, without an interpreter, and decodes
// each element from UTF-8. True with the elements in *items when the text is
// a well-formed list; false, with *items untouched, otherwise.
HOST_EXPORT bool wexl_split_list(const char* text, QStringList* items);
