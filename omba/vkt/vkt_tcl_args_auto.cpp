#include "omba/vkt/vkt_tcl_args_auto.h"

#include "host/huv_util.h"
#include "host/jop_hash.h"
#include "host/keft_initializer.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_manager.h"

#include <QString>
#include <QStringList>

#include <iterator>
#include <list>

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

constexpr const char* s_package_name = "::morvane::vkt";
constexpr const char* s_package_version = "1.0";
constexpr const char* s_library_name = "omba_vkt";
constexpr const char* s_setup_name = "vkt_vkt";
constexpr const char* s_static_prefix = "Vkt";

constexpr std::uint32_t s_initial_bucket_count = 61;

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

// The argument records of vkt_open_dialog: "name" one word, "params" a
// list read as several values, "subsystem" one word; none required.
const WEXL_ARGUMENT s_open_dialog_arguments[] = {
    {VKT_AUTO_ARGUMENT_NAME, WEXL_KIND_STRING, 0, 0, {}},
    {VKT_AUTO_ARGUMENT_PARAMS, WEXL_KIND_LIST, 0, 1, {}},
    {VKT_AUTO_ARGUMENT_SUBSYSTEM, WEXL_KIND_STRING, 0, 0, {}},
    {0, WEXL_KIND_NONE, 0, 0, {}},
};
static_assert(sizeof(WEXL_ARGUMENT) == 32, "an argument record is 32 bytes");
static_assert(sizeof(s_open_dialog_arguments) == 4 * 32, "three records and the all-zero end record");

const WEXL_CMD_DEFINITION s_open_dialog_definition = {
    "vkt",
    "vkt_open_dialog",
    &vkt_auto_argument_to_name,
    &vkt_name_to_auto_argument,
    nullptr,
    nullptr,
    s_open_dialog_arguments,
    nullptr,
    nullptr,
};
static_assert(sizeof(WEXL_CMD_DEFINITION) == 9 * sizeof(void*), "the definition is nine pointer-sized fields");

// The package's command table, handed to the layer; writable, as the
// layer's interface takes it.
WEXL_CALLBACK s_vkt_callbacks[2] = {
    {&vkt_open_dialog_cmd, "vkt_open_dialog", nullptr},
    {nullptr, nullptr, nullptr},
};
static_assert(sizeof(s_vkt_callbacks) == 48, "the command table is 48 bytes");

// Set once the corresponding table has been made, so that the unload step
// clears only tables that exist.
bool s_option_table_made = false;
bool s_abbreviation_table_made = false;

/*
 *----------------------------------------------------------------------
 *
 * open_dialog_cmd --
 *
 *	The slot of s_open_dialog_cmd, the one command object of
 *	vkt_open_dialog.
 *
 * Results:
 *	A reference to the pointer; null until the first call of the command
 *	and again after the module's unload step.
 *
 *----------------------------------------------------------------------
 */

WEXL_CMD*& open_dialog_cmd()
{
    static WEXL_CMD* s_open_dialog_cmd = nullptr;
    return s_open_dialog_cmd;
}

/*
 *----------------------------------------------------------------------
 *
 * release_tcl_statics --
 *
 *	The module's unload step for the command: destroys the command object
 *	and clears the option tables that have been made.
 *
 * Side effects:
 *	s_open_dialog_cmd is null afterwards; the tables hold no nodes and no
 *	bucket array.
 *
 *----------------------------------------------------------------------
 */

void release_tcl_statics()
{
    WEXL_CMD*& cmd = open_dialog_cmd();
    delete cmd;
    cmd = nullptr;
    if (s_option_table_made) {
        vkt_option_table().clear();
    }
    if (s_abbreviation_table_made) {
        vkt_abbreviation_table().clear();
    }
}

// Registers the static package "Vkt" when the module is loaded and takes
// the package away again when it is unloaded.
class VKT_PACKAGE_REGISTRATION
{
public:
    /*
     * Tcl's `load` of a file holds Tcl's library lock while the file is
     * opened, so a Tcl_StaticPackage call from here would deadlock when the
     * host loads the module that way; the host says so beforehand.
     */
    VKT_PACKAGE_REGISTRATION()
    {
        if (!wexl_is_dynamically_loading()) {
            Tcl_StaticPackage(nullptr, s_static_prefix, &Vkt_Init, nullptr);
        }
    }

    /*
     * At an ordinary process exit the host's Qt application has already
     * gone, so nothing is unregistered from an interpreter that may have
     * gone too.
     */
    ~VKT_PACKAGE_REGISTRATION()
    {
        if (huv_get_is_qt()) {
            vkt_vkt_unregister_tcl();
        }
        release_tcl_statics();
    }

    VKT_PACKAGE_REGISTRATION(const VKT_PACKAGE_REGISTRATION&) = delete;
    VKT_PACKAGE_REGISTRATION& operator=(const VKT_PACKAGE_REGISTRATION&) = delete;
};

VKT_PACKAGE_REGISTRATION s_package_registration;

}  // namespace

// ---------------------------------------------------------------------------
// VKT_OPTION_TABLE

VKT_OPTION_TABLE::VKT_OPTION_TABLE()
    : m_bucket_count(s_initial_bucket_count),
      m_entry_count(0),
      m_buckets(new NODE*[s_initial_bucket_count]()),
      m_collision_count(0)
{
}

VKT_OPTION_TABLE::VKT_OPTION_TABLE(std::uint32_t grow_for, const ENTRY* entries, std::size_t count)
    : VKT_OPTION_TABLE()
{
    grow(grow_for);
    for (std::size_t i = 0; i < count; ++i) {
        find_or_insert(entries[i].key) = entries[i].value;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_OPTION_TABLE::hash --
 *
 *	Hashes a text over its bytes up to the terminating zero. Each byte
 *	counts as a signed 8-bit value, so the bytes 128 to 255 add -128 to
 *	-1; the arithmetic is modulo 2 to the power 32.
 *
 * Results:
 *	The hash; 0 for a null or empty text.
 *
 *----------------------------------------------------------------------
 */

std::uint32_t VKT_OPTION_TABLE::hash(const char* text)
{
    std::uint32_t h = 0;
    if (text == nullptr) {
        return h;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const std::int32_t c = static_cast<signed char>(*p);
        h ^= (h << 5) + (h >> 2) + static_cast<std::uint32_t>(c);
    }
    return h;
}

VKT_OPTION_TABLE::NODE* VKT_OPTION_TABLE::find_node(const char* text, std::uint32_t text_hash) const
{
    if (text == nullptr || m_buckets == nullptr) {
        return nullptr;
    }
    for (NODE* node = m_buckets[text_hash % m_bucket_count]; node != nullptr; node = node->next) {
        if (huv_strcmp(node->key, text) == 0) {
            return node;
        }
    }
    return nullptr;
}

const VKT_OPTION_TABLE::NODE* VKT_OPTION_TABLE::find(const char* text) const
{
    return find_node(text, hash(text));
}

const VKT_OPTION_TABLE::NODE* VKT_OPTION_TABLE::find(const char* text, std::uint32_t text_hash) const
{
    return find_node(text, text_hash);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_OPTION_TABLE::find_or_insert --
 *
 *	Looks the text up and makes a node for it when it is not there yet.
 *	The text itself becomes the key; it must outlive the table.
 *
 * Results:
 *	The value slot of the text's node; 0 in a new node.
 *
 * Side effects:
 *	A new node goes to the head of its chain (counted as a collision when
 *	the chain had a node already); the entry count grows by one and the
 *	table grows for it.
 *
 *----------------------------------------------------------------------
 */

std::int32_t& VKT_OPTION_TABLE::find_or_insert(const char* text)
{
    if (NODE* found = find_node(text, hash(text))) {
        return found->value;
    }
    NODE* node = new NODE{text, 0, nullptr, nullptr};
    NODE*& head = m_buckets[hash(text) % m_bucket_count];
    if (head != nullptr) {
        ++m_collision_count;
        head->previous = node;
    }
    node->next = head;
    head = node;
    ++m_entry_count;
    grow(m_entry_count);
    return node->value;
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_OPTION_TABLE::grow --
 *
 *	Gives the table more buckets when `required` entries need more than
 *	it has: (required / 4) * 5 buckets, rounded by the host's sizing
 *	function.
 *
 * Side effects:
 *	On growth every node moves, in the order of the old buckets and of
 *	each chain from its head, to the head of its new chain; the old
 *	array is freed and the collision count restarts from 0 (moves into a
 *	chain that had a head count while the nodes move).
 *
 *----------------------------------------------------------------------
 */

void VKT_OPTION_TABLE::grow(std::uint32_t required)
{
    const std::uint32_t wanted = (required / 4) * 5;
    if (wanted <= m_bucket_count || m_buckets == nullptr) {
        return;
    }
    const std::uint32_t new_count = jop_hash_50_percent_increase_size(wanted);
    NODE** new_buckets = new NODE*[new_count]();
    for (std::uint32_t i = 0; i < m_bucket_count; ++i) {
        NODE* node = m_buckets[i];
        while (node != nullptr) {
            NODE* const next = node->next;
            NODE*& head = new_buckets[hash(node->key) % new_count];
            node->previous = nullptr;
            if (head != nullptr) {
                ++m_collision_count;
                head->previous = node;
            }
            node->next = head;
            head = node;
            node = next;
        }
    }
    delete[] m_buckets;
    m_buckets = new_buckets;
    m_bucket_count = new_count;
    m_collision_count = 0;
}

void VKT_OPTION_TABLE::clear()
{
    if (m_buckets == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < m_bucket_count; ++i) {
        NODE* node = m_buckets[i];
        while (node != nullptr) {
            NODE* const next = node->next;
            delete node;
            node = next;
        }
        m_buckets[i] = nullptr;
    }
    delete[] m_buckets;
    m_buckets = nullptr;
}

const VKT_OPTION_TABLE::NODE* VKT_OPTION_TABLE::bucket(std::uint32_t index) const
{
    if (m_buckets == nullptr || index >= m_bucket_count) {
        return nullptr;
    }
    return m_buckets[index];
}

// ---------------------------------------------------------------------------
// The module's tables and the conversion functions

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
        VKT_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    if (value <= 0) {
        VKT_INTERNAL_ERROR("The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM");
    }
    return s_auto_argument_names[value];
}

// ---------------------------------------------------------------------------
// vkt_open_dialog

/*
 *----------------------------------------------------------------------
 *
 * vkt_open_dialog_process_arguments --
 *
 *	Parses the words of one call of vkt_open_dialog through the host's
 *	command layer.
 *
 * Results:
 *	The layer's completion code.
 *
 * Side effects:
 *	The command object is made on the first call and kept. The layer
 *	may set *handled and the interpreter's result. A null `args` is an
 *	internal error.
 *
 *----------------------------------------------------------------------
 */

int vkt_open_dialog_process_arguments(WEXL_ARGS* args, bool* handled, int argc, const char** argv)
{
    if (args == nullptr) {
        VKT_INTERNAL_ERROR("args != 0");
    }
    WEXL_CMD*& cmd = open_dialog_cmd();
    if (cmd == nullptr) {
        cmd = new WEXL_CMD(&s_open_dialog_definition);
    }
    return args->process_tcl_command_arguments(cmd, handled, argc, argv);
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_open_dialog_cmd --
 *
 *	vkt_open_dialog -subsystem S -name N ?-params {name=value ...}?
 *	Opens the dialog N of the subsystem S. With -params, even an empty
 *	one, the dialog's defaults are restored, the named check boxes and
 *	fields are preset and the dialog is shown; without it, the dialog is
 *	reset and shown.
 *
 * Results:
 *	The layer's code for words it rejects or answers itself (the help
 *	options); TCL_OK otherwise, also when no such dialog is filed. The
 *	command sets no result of its own.
 *
 * Side effects:
 *	The dialog manager is made on the first call that gets this far.
 *
 *----------------------------------------------------------------------
 */

int vkt_open_dialog_cmd(ClientData, Tcl_Interp*, int argc, const char** argv)
{
    WEXL_ARGS args;
    bool handled = false;
    const int code = vkt_open_dialog_process_arguments(&args, &handled, argc, argv);
    if (code != TCL_OK || handled) {
        return code;
    }

    const char* const subsystem = args.get_one_arg_option(VKT_AUTO_ARGUMENT_SUBSYSTEM);
    const char* const name = args.get_one_arg_option(VKT_AUTO_ARGUMENT_NAME);
    const std::list<const char*>* const params = args.get_mult_arg_option(VKT_AUTO_ARGUMENT_PARAMS);

    VKT_MANAGER* const manager = VKT_MANAGER::get_vkt_manager();
    if (params != nullptr) {
        QStringList values;
        for (const char* value : *params) {
            values.append(QString::fromUtf8(huv_text_or_empty(value)));
        }
        manager->set_and_show_dialog_values(QString::fromUtf8(huv_text_or_empty(subsystem)),
                                            QString::fromUtf8(huv_text_or_empty(name)), values);
    } else {
        manager->show_dialog(QString::fromUtf8(huv_text_or_empty(subsystem)), QString::fromUtf8(huv_text_or_empty(name)),
                             true);
    }
    return code;
}

// ---------------------------------------------------------------------------
// Package entry and registration

/*
 *----------------------------------------------------------------------
 *
 * Vkt_Init --
 *
 *	Tcl's initialisation of the package. The package is provided in the
 *	host's interpreter, whichever interpreter Tcl passes.
 *
 * Results:
 *	TCL_OK, also when providing the package failed.
 *
 * Side effects:
 *	See vkt_vkt_register_tcl.
 *
 *----------------------------------------------------------------------
 */

int Vkt_Init(Tcl_Interp*)
{
    vkt_vkt_register_tcl();
    return TCL_OK;
}

int Vkt_Unload(Tcl_Interp*, int)
{
    vkt_vkt_unregister_tcl();
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_vkt_register_tcl --
 *
 *	Hands the package's command table to the host's command layer and
 *	provides ::morvane::vkt 1.0 in the host's interpreter.
 *
 * Results:
 *	What Tcl_PkgProvideEx returns: TCL_ERROR, with Tcl's message in the
 *	host's interpreter, when another version is provided there already.
 *
 * Side effects:
 *	vkt_open_dialog becomes a command of the host's interpreter. Without
 *	an interpreter (after the layer's setup has run) an internal error.
 *
 *----------------------------------------------------------------------
 */

int vkt_vkt_register_tcl()
{
    wexl_begin_package_setup(s_package_name, s_package_version, nullptr, nullptr, false);
    wexl_register_callbacks(s_vkt_callbacks);
    wexl_end_package_setup();
    if (wexl_get_interpreter() == nullptr) {
        VKT_INTERNAL_ERROR("A Tcl interpreter must exist before registering ::morvane::vkt!");
    }
    return Tcl_PkgProvideEx(wexl_get_interpreter(), s_package_name, s_package_version, nullptr);
}

/*
 *----------------------------------------------------------------------
 *
 * vkt_vkt_unregister_tcl --
 *
 *	Takes the package away from the host's interpreter.
 *
 * Side effects:
 *	The layer deletes vkt_open_dialog and forgets the package. Without
 *	an interpreter an internal error, before anything else happens.
 *
 *----------------------------------------------------------------------
 */

void vkt_vkt_unregister_tcl()
{
    Tcl_Interp* const interp = wexl_get_interpreter();
    if (interp == nullptr) {
        VKT_INTERNAL_ERROR("A Tcl interpreter must exist before unregistering ::morvane::vkt!");
    }
    wexl_begin_package_setup(s_package_name, s_package_version, s_library_name, s_setup_name, true);
    wexl_unregister_package(interp);
    wexl_end_package_setup();
}
