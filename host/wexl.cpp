#include "host/wexl.h"

#include "host/huv_util.h"
#include "host/zorp_internal_error.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace {

// One command of a package as created in one interpreter. It is the Tcl
// client datum of the command; the layer keeps it until the package is
// forgotten, and Tcl's delete callback marks it dead when the command or its
// interpreter goes away first.
struct BINDING
{
    WEXL_CALLBACK* entry = nullptr;
    Tcl_Interp* interp = nullptr;
    Tcl_Command token = nullptr;  // null once the command is gone
};

struct PACKAGE
{
    std::string name;
    std::string version;
    std::string library;
    std::string setup_name;
    std::vector<WEXL_CALLBACK*> entries;  // one per command name
    std::vector<std::unique_ptr<BINDING>> bindings;
};

struct SETUP
{
    bool active = false;
    bool unregistering = false;
    std::string package;
    std::string version;
    std::string library;
    std::string setup_name;
};

struct LAYER
{
    Tcl_Interp* interp = nullptr;
    Tcl_Interp* running = nullptr;  // the interpreter of the command running now
    bool dynamically_loading = false;
    SETUP setup;
    std::vector<PACKAGE> packages;  // in order of first registration
    std::vector<std::string>* journal = nullptr;
    WEXL_POST_OBSERVER observer = nullptr;
    void* observer_data = nullptr;
};

/*
 * layer --
 *	The layer's state. Made on first use and never destroyed, so that
 *	modules unloaded at process exit, after the host layer's own statics,
 *	can still unregister.
 */
LAYER& layer()
{
    static LAYER* s_layer = new LAYER;
    return *s_layer;
}

void note(const char* call, const char* argument = nullptr)
{
    std::vector<std::string>* journal = layer().journal;
    if (journal == nullptr) {
        return;
    }
    std::string line = call;
    if (argument != nullptr) {
        line.push_back(' ');
        line.append(argument);
    }
    journal->push_back(std::move(line));
}

PACKAGE* find_package(const std::string& name)
{
    for (PACKAGE& package : layer().packages) {
        if (package.name == name) {
            return &package;
        }
    }
    return nullptr;
}

void set_result(Tcl_Interp* interp, const std::string& text)
{
    if (interp != nullptr) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), static_cast<int>(text.size())));
    }
}

// Marks the running interpreter for the words parser and restores the
// previous one, so that nested commands each see their own.
class RUNNING_SCOPE
{
public:
    explicit RUNNING_SCOPE(Tcl_Interp* interp) : m_previous(layer().running) { layer().running = interp; }
    ~RUNNING_SCOPE() { layer().running = m_previous; }
    RUNNING_SCOPE(const RUNNING_SCOPE&) = delete;
    RUNNING_SCOPE& operator=(const RUNNING_SCOPE&) = delete;

private:
    Tcl_Interp* m_previous;
};

/*
 * dispatch --
 *	The Tcl procedure of every registered command: calls the table's
 *	procedure with the entry as its client datum.
 *
 * Results:
 *	The procedure's completion code. An internal error raised inside it
 *	becomes TCL_ERROR with the report's line as the result; so does any
 *	other C++ exception, which must not unwind through Tcl's C frames.
 *
 * Side effects:
 *	Whatever the command does. The throwing internal-error handler is
 *	installed for the duration of the call.
 */
int dispatch(ClientData data, Tcl_Interp* interp, int argc, const char** argv)
{
    WEXL_CALLBACK* const entry = static_cast<BINDING*>(data)->entry;
    const RUNNING_SCOPE running(interp);
    const ZORP_SCOPED_HANDLER handler(&ZORP_INTERNAL_ERROR::throwing_handler);
    try {
        return entry->proc(entry, interp, argc, argv);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        Tcl_ResetResult(interp);
        set_result(interp, report.what());
    } catch (const std::exception& error) {
        Tcl_ResetResult(interp);
        set_result(interp, std::string("error in command \"") + huv_text_or_empty(entry->name) + "\": " + error.what());
    } catch (...) {
        Tcl_ResetResult(interp);
        set_result(interp, std::string("error in command \"") + huv_text_or_empty(entry->name) + "\"");
    }
    return TCL_ERROR;
}

// Tcl calls this when a command is deleted, also when its interpreter is.
void command_deleted(ClientData data)
{
    static_cast<BINDING*>(data)->token = nullptr;
}

bool has_live_binding(const PACKAGE& package, const WEXL_CALLBACK* entry, const Tcl_Interp* interp)
{
    for (const auto& binding : package.bindings) {
        if (binding->entry == entry && binding->interp == interp && binding->token != nullptr) {
            return true;
        }
    }
    return false;
}

/*
 * create_command --
 *	Creates the command of `entry` in `interp`, replacing a command of
 *	the same name there.
 *
 * Side effects:
 *	A new binding of the package; bindings whose commands have gone are
 *	dropped.
 */
void create_command(PACKAGE& package, WEXL_CALLBACK* entry, Tcl_Interp* interp)
{
    auto binding = std::make_unique<BINDING>();
    binding->entry = entry;
    binding->interp = interp;
    binding->token = Tcl_CreateCommand(interp, entry->name, &dispatch, binding.get(), &command_deleted);
    package.bindings.push_back(std::move(binding));
    package.bindings.erase(std::remove_if(package.bindings.begin(), package.bindings.end(),
                                          [](const std::unique_ptr<BINDING>& b) { return b->token == nullptr; }),
                           package.bindings.end());
}

void create_package_commands(PACKAGE& package, Tcl_Interp* interp)
{
    for (WEXL_CALLBACK* entry : package.entries) {
        if (!has_live_binding(package, entry, interp)) {
            create_command(package, entry, interp);
        }
    }
}

/*
 * forget_provided --
 *	Takes a provided package away in `interp` while keeping the scripts
 *	that can load it again ("package ifneeded"), so that a later "package
 *	require" still works.
 *
 * Side effects:
 *	The interpreter's result and error state are left as they were.
 */
void forget_provided(Tcl_Interp* interp, const std::string& package)
{
    if (interp == nullptr || Tcl_InterpDeleted(interp) || package.empty()) {
        return;
    }
    static const char* const s_lambda =
        "{p} {set s {}; foreach v [package versions $p] {lappend s $v [package ifneeded $p $v]};"
        " package forget $p; foreach {v c} $s {package ifneeded $p $v $c}}";
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    Tcl_Obj* words[3] = {Tcl_NewStringObj("::apply", -1), Tcl_NewStringObj(s_lambda, -1),
                         Tcl_NewStringObj(package.c_str(), -1)};
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    Tcl_RestoreInterpState(interp, state);
}

// Tcl's way of listing choices: "a", "a or b", "a, b, or c".
std::string join_choices(const std::vector<std::string>& choices)
{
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

bool is_end_record(const WEXL_ARGUMENT& record)
{
    return record.option == 0 && record.kind == WEXL_KIND_NONE;
}

}  // namespace

// ---------------------------------------------------------------------------
// The host's interpreter

Tcl_Interp* wexl_create_interpreter(std::string* error)
{
    note("wexl_create_interpreter");
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    if (Tcl_Init(interp) != TCL_OK) {
        if (error != nullptr) {
            *error = Tcl_GetStringResult(interp);
        }
        Tcl_DeleteInterp(interp);
        return nullptr;
    }
    wexl_set_interpreter(interp);
    return interp;
}

void wexl_set_interpreter(Tcl_Interp* interp)
{
    note("wexl_set_interpreter");
    layer().interp = interp;
    if (interp == nullptr) {
        return;
    }
    for (PACKAGE& package : layer().packages) {
        create_package_commands(package, interp);
    }
}

Tcl_Interp* wexl_get_interpreter()
{
    note("wexl_get_interpreter");
    return layer().interp;
}

bool wexl_is_dynamically_loading()
{
    note("wexl_is_dynamically_loading");
    return layer().dynamically_loading;
}

void wexl_set_dynamically_loading(bool dynamically)
{
    layer().dynamically_loading = dynamically;
}

// ---------------------------------------------------------------------------
// Package setup

void wexl_begin_package_setup(const char* package, const char* version, const char* library,
                              const char* setup_name, bool unregistering)
{
    note("wexl_begin_package_setup", huv_text_or_empty(package));
    SETUP& setup = layer().setup;
    if (setup.active) {
        qWarning("wexl_begin_package_setup: the setup of \"%s\" was not ended", setup.package.c_str());
    }
    setup.active = true;
    setup.unregistering = unregistering;
    setup.package = huv_text_or_empty(package);
    setup.version = huv_text_or_empty(version);
    setup.library = huv_text_or_empty(library);
    setup.setup_name = huv_text_or_empty(setup_name);
}

void wexl_end_package_setup()
{
    note("wexl_end_package_setup");
    layer().setup = SETUP();
}

/*
 * wexl_register_callbacks --
 *	Files the commands of `table` under the package in setup.
 *
 * Side effects:
 *	Each command is created in the host's interpreter when there is one;
 *	a command of the same name that the package had is replaced.
 */
void wexl_register_callbacks(WEXL_CALLBACK* table)
{
    note("wexl_register_callbacks");
    const SETUP& setup = layer().setup;
    if (!setup.active || setup.unregistering) {
        qWarning("wexl_register_callbacks: no package is being registered");
        return;
    }
    if (table == nullptr) {
        qWarning("wexl_register_callbacks: no table");
        return;
    }
    PACKAGE* package = find_package(setup.package);
    if (package == nullptr) {
        layer().packages.push_back(PACKAGE());
        package = &layer().packages.back();
        package->name = setup.package;
    }
    package->version = setup.version;
    package->library = setup.library;
    package->setup_name = setup.setup_name;

    for (WEXL_CALLBACK* entry = table; entry->proc != nullptr; ++entry) {
        if (entry->name == nullptr || entry->name[0] == '\0') {
            qWarning("wexl_register_callbacks: a command of \"%s\" has no name", package->name.c_str());
            continue;
        }
        auto same_name = std::find_if(package->entries.begin(), package->entries.end(),
                                      [entry](const WEXL_CALLBACK* e) { return huv_strcmp(e->name, entry->name) == 0; });
        if (same_name != package->entries.end()) {
            *same_name = entry;
        } else {
            package->entries.push_back(entry);
        }
        if (layer().interp != nullptr) {
            create_command(*package, entry, layer().interp);
        }
    }
}

/*
 * wexl_unregister_package --
 *	Takes the package in setup away.
 *
 * Side effects:
 *	Its commands are deleted from every interpreter in which the layer
 *	created them and which still has them (normally `interp`, the host's);
 *	a package of that name provided in `interp` is forgotten there, its
 *	load scripts kept; the layer forgets the package.
 */
void wexl_unregister_package(Tcl_Interp* interp)
{
    note("wexl_unregister_package");
    const SETUP setup = layer().setup;
    if (!setup.active || !setup.unregistering) {
        qWarning("wexl_unregister_package: no package is being unregistered");
        return;
    }
    std::vector<PACKAGE>& packages = layer().packages;
    const auto found = std::find_if(packages.begin(), packages.end(),
                                    [&setup](const PACKAGE& p) { return p.name == setup.package; });
    if (found != packages.end()) {
        // Move the package out first: deleting a command may run Tcl code
        // (delete traces) that calls back into the layer.
        PACKAGE package = std::move(*found);
        packages.erase(found);
        for (const auto& binding : package.bindings) {
            if (binding->token != nullptr) {
                Tcl_DeleteCommandFromToken(binding->interp, binding->token);
            }
        }
    }
    forget_provided(interp, setup.package);
}

std::vector<std::string> wexl_get_registered_packages()
{
    std::vector<std::string> names;
    for (const PACKAGE& package : layer().packages) {
        names.push_back(package.name);
    }
    return names;
}

std::vector<std::string> wexl_get_package_commands(const char* package)
{
    std::vector<std::string> names;
    if (const PACKAGE* found = find_package(huv_text_or_empty(package))) {
        for (const WEXL_CALLBACK* entry : found->entries) {
            names.push_back(entry->name);
        }
    }
    return names;
}

void wexl_set_journal(std::vector<std::string>* journal)
{
    layer().journal = journal;
}

// ---------------------------------------------------------------------------
// Commands with declared options

WEXL_CMD::WEXL_CMD(const WEXL_CMD_DEFINITION* definition) : m_definition(definition), m_help_values{0, 0, 0}
{
    if (definition != nullptr && definition->name_to_value != nullptr) {
        m_help_values[0] = definition->name_to_value("h");
        m_help_values[1] = definition->name_to_value("help");
        m_help_values[2] = definition->name_to_value("long_help");
    }
}

WEXL_CMD::~WEXL_CMD() = default;

const WEXL_ARGUMENT* WEXL_CMD::find_argument(int option) const
{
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

namespace {

// The name of an argument record's option, "" when the definition gives none.
std::string record_name(const WEXL_CMD_DEFINITION* definition, const WEXL_ARGUMENT& record)
{
    if (definition == nullptr || definition->value_to_name == nullptr) {
        return std::string();
    }
    return huv_text_or_empty(definition->value_to_name(record.option));
}

const char* const s_help_names[3] = {"h", "help", "long_help"};

}  // namespace

/*
 * WEXL_CMD::option_list --
 *	The command's options for an error message.
 *
 * Results:
 *	The help options that the definition knows and the options of its
 *	argument records, each with a leading dash, sorted and joined in Tcl's
 *	manner: "-h, -help, -long_help, -name, -params, or -subsystem".
 */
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
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return join_choices(names);
}

/*
 * WEXL_CMD::usage --
 *	The usage text of the help options.
 *
 * Results:
 *	A first line with the command's name, its family and its summary, the
 *	calling form, and one line per option, sorted by name: the value it
 *	takes ("value" for one word, "list" for a Tcl list) and whether it is
 *	required; then the help options.
 */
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

/*
 * WEXL_ARGS::process_tcl_command_arguments --
 *	Parses the words of one call against the command's declaration.
 *	A word that is not an option of the command is an error, also when it
 *	has no leading dash; the word after an option is always its value,
 *	even when it begins with a dash. Option kinds other than a list take
 *	one word.
 *
 * Results:
 *	TCL_OK when the command may go on, or after a help option; TCL_ERROR
 *	with a message in the running interpreter's result otherwise.
 *
 * Side effects:
 *	The options given earlier to this object are forgotten. A help option
 *	sets *handled and puts the usage into the interpreter's result.
 */
int WEXL_ARGS::process_tcl_command_arguments(const WEXL_CMD* cmd, bool* handled, int argc, const char** argv)
{
    Tcl_Interp* interp = layer().running != nullptr ? layer().running : layer().interp;
    m_options.clear();
    if (handled != nullptr) {
        *handled = false;
    }
    if (cmd == nullptr || cmd->definition() == nullptr) {
        set_result(interp, "no command declaration");
        return TCL_ERROR;
    }
    const WEXL_CMD_DEFINITION* definition = cmd->definition();

    for (int i = 1; i < argc; i += 2) {
        const char* word = huv_text_or_empty(argv[i]);
        int option = 0;
        if (word[0] == '-' && definition->name_to_value != nullptr) {
            option = definition->name_to_value(word + 1);
        }
        if (option != 0 && (option == cmd->m_help_values[0] || option == cmd->m_help_values[1] ||
                            option == cmd->m_help_values[2])) {
            std::string text = cmd->usage();
            if (option == cmd->m_help_values[2] && definition->long_help != nullptr) {
                text.append("\n\n").append(definition->long_help);
            }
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
        if (i + 1 >= argc) {
            set_result(interp, std::string("missing value for option \"") + word + "\"");
            m_options.clear();
            return TCL_ERROR;
        }
        const char* value = huv_text_or_empty(argv[i + 1]);

        auto given = std::find_if(m_options.begin(), m_options.end(),
                                  [option](const OPTION& o) { return o.option == option; });
        if (given == m_options.end()) {
            given = m_options.emplace(m_options.end());
        }
        OPTION& slot = *given;
        slot.option = option;
        slot.one = value;
        slot.storage.clear();
        slot.values.clear();
        if (record->kind == WEXL_KIND_LIST) {
            int count = 0;
            const char** elements = nullptr;
            if (Tcl_SplitList(interp, value, &count, &elements) != TCL_OK) {
                if (interp == nullptr || Tcl_GetStringResult(interp)[0] == '\0') {
                    set_result(interp, std::string("bad list for option \"") + word + "\"");
                }
                m_options.clear();
                return TCL_ERROR;
            }
            slot.storage.assign(elements, elements + count);
            Tcl_Free(reinterpret_cast<char*>(elements));
            for (const std::string& element : slot.storage) {
                slot.values.push_back(element.c_str());
            }
        } else {
            slot.values.push_back(slot.one.c_str());
        }
    }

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

std::list<const char*>* WEXL_ARGS::get_mult_arg_option(int option)
{
    for (OPTION& given : m_options) {
        if (given.option == option) {
            return &given.values;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Running commands

namespace {

void report_post(const char* command, int code, const std::string& result)
{
    if (layer().observer != nullptr) {
        layer().observer(command, code, result, layer().observer_data);
    }
}

}  // namespace

/*
 * wexl_post --
 *	Evaluates a command in the host's interpreter at global level.
 *
 * Results:
 *	The completion code; the result text (the error message on failure)
 *	in *result when given.
 *
 * Side effects:
 *	Whatever the command does. The interpreter's result and error state
 *	are restored afterwards, so that a command posted from inside a
 *	running command does not change that command's result. A call that is
 *	not quiet is reported to the post observer.
 */
int wexl_post(const char* command, bool quiet, std::string* result)
{
    note("wexl_post", huv_text_or_empty(command));
    std::string text;
    int code = TCL_ERROR;
    Tcl_Interp* interp = layer().interp;
    if (interp == nullptr) {
        text = "no Tcl interpreter";
    } else {
        Tcl_Preserve(interp);
        Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
        code = Tcl_EvalEx(interp, huv_text_or_empty(command), -1, TCL_EVAL_GLOBAL);
        text = Tcl_GetStringResult(interp);
        Tcl_RestoreInterpState(interp, state);
        Tcl_Release(interp);
    }
    if (!quiet) {
        report_post(huv_text_or_empty(command), code, text);
    }
    if (result != nullptr) {
        *result = std::move(text);
    }
    return code;
}

void wexl_set_post_observer(WEXL_POST_OBSERVER observer, void* data)
{
    layer().observer = observer;
    layer().observer_data = data;
}
