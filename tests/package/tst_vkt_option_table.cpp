// SPDX-License-Identifier: BSD-3-Clause
// The option tables of vkt_open_dialog and the two conversion functions
// that the host's command layer calls with them.

#include "host/jop_hash.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_open_dialog_cmd.h"
#include "omba/vkt/vkt_open_dialog_options.h"
#include "omba/vkt/vkt_option_table.h"
#include "tests/support/vkt_test_support.h"

#include <QSet>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Every operator new of this program counts here, so that a test can see
// whether a stretch of code allocated anything.
static std::atomic<long> s_allocations{0};

// Replaces the global form for the whole program, so calls from the linked code are counted too.
// Memory taken straight from malloc doesn't pass through here and is not counted.
void* operator new(std::size_t size)
{
    ++s_allocations;
    // malloc(0) may return null, which would look like exhausted memory, so a request for 0 bytes
    // asks for 1.
    if (void* block = std::malloc(size != 0 ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    // Forwarding to the single-object form counts an array allocation once and gets its block from
    // malloc as well.
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    // The blocks come from malloc above, so each replaced delete has to end in free. A null
    // pointer does nothing here, as C++ demands of delete.
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

// The order carries meaning: the tests take index i to have the value i + 1, so "h" is 1 and
// "subsystem" is 6.
const char* const s_option_names[] = {"h", "help", "long_help", "name", "params", "subsystem"};

// The keys of a table with their values, chain by chain.
QMap<QByteArray, int> table_contents(const VKT_OPTION_TABLE& table)
{
    QMap<QByteArray, int> contents;
    for (std::uint32_t i = 0; i < table.bucket_count(); ++i) {
        for (const VKT_OPTION_TABLE::NODE* node = table.bucket(i); node != nullptr; node = node->next) {
            // Copying the key makes the map compare by text rather than by address. A key that
            // occurs twice in the table overwrites itself here and shows up as a map smaller than
            // the entry count.
            contents.insert(QByteArray(node->key), node->value);
        }
    }
    return contents;
}

// Checks that every node lies in the bucket of its hash and that every
// chain's previous links mirror its next links. Returns the number of nodes.
int verify_chains(const VKT_OPTION_TABLE& table)
{
    int nodes = 0;
    for (std::uint32_t i = 0; i < table.bucket_count(); ++i) {
        // Starts as null again for each bucket, because the first node of a chain must have no
        // previous node.
        const VKT_OPTION_TABLE::NODE* previous = nullptr;
        for (const VKT_OPTION_TABLE::NODE* node = table.bucket(i); node != nullptr; node = node->next) {
            // One misplaced node or wrong back link ends the walk with -1. The callers compare the
            // result with a positive count, so they fail on it.
            if (VKT_OPTION_TABLE::hash(node->key) % table.bucket_count() != i || node->previous != previous) {
                return -1;
            }
            previous = node;
            ++nodes;
        }
    }
    return nodes;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the rows for the test of the same name. Several tests work on the module's own two tables,
// the others on a table local to the test.
class TST_VKT_OPTION_TABLE : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data();
    void conversion();
    void null_name_is_empty();
    void illegal_values_are_internal_errors();
    void hash_data();
    void hash();
    void module_tables();
    void abbreviation_table_holds_the_prefixes();
    void keys_are_not_copied();
    void collisions_and_growth();
    void find_or_insert_existing_key();
    void lookup_allocates_nothing();
    void argument_processing_without_args();
};

void TST_VKT_OPTION_TABLE::conversion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("name");  // what the value converts back to, for 1 to 6

    QTest::newRow("subsystem") << QByteArray("subsystem") << 6 << QByteArray("subsystem");
    QTest::newRow("sub") << QByteArray("sub") << 6 << QByteArray("subsystem");
    QTest::newRow("s") << QByteArray("s") << 6 << QByteArray("subsystem");
    QTest::newRow("subsyste") << QByteArray("subsyste") << 6 << QByteArray("subsystem");
    QTest::newRow("params") << QByteArray("params") << 5 << QByteArray("params");
    QTest::newRow("p") << QByteArray("p") << 5 << QByteArray("params");
    QTest::newRow("name") << QByteArray("name") << 4 << QByteArray("name");
    QTest::newRow("n") << QByteArray("n") << 4 << QByteArray("name");
    QTest::newRow("long_help") << QByteArray("long_help") << 3 << QByteArray("long_help");
    QTest::newRow("long") << QByteArray("long") << 3 << QByteArray("long_help");
    QTest::newRow("l") << QByteArray("l") << 3 << QByteArray("long_help");
    QTest::newRow("help") << QByteArray("help") << 2 << QByteArray("help");
    QTest::newRow("hel") << QByteArray("hel") << 2 << QByteArray("help");
    QTest::newRow("he") << QByteArray("he") << 2 << QByteArray("help");
    // "h" also begins "help", but the exact name wins over the abbreviation, so the shortest
    // abbreviation of "help" is "he".
    QTest::newRow("h is its own option") << QByteArray("h") << 1 << QByteArray("h");
    // Empty text has its own result, 7, apart from the 0 for text that matches no option. Neither
    // value has a name to convert back to.
    QTest::newRow("empty") << QByteArray("") << 7 << QByteArray();
    QTest::newRow("longer than a name") << QByteArray("subsystems") << 0 << QByteArray();
    QTest::newRow("no option") << QByteArray("x") << 0 << QByteArray();
    QTest::newRow("case matters") << QByteArray("Name") << 0 << QByteArray();
    QTest::newRow("dash is not stripped here") << QByteArray("-name") << 0 << QByteArray();
    QTest::newRow("blank after") << QByteArray("name ") << 0 << QByteArray();
    QTest::newRow("high byte") << QByteArray("\xe9") << 0 << QByteArray();
}

void TST_VKT_OPTION_TABLE::conversion()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QFETCH(QByteArray, name);

    // constData() of an empty QByteArray points to a terminator and is not null, so the "empty"
    // row tests "" itself; the null pointer has its own test.
    QCOMPARE(vkt_name_to_auto_argument(text.constData()), value);
    // The results 0 and 7 are left out because converting them back raises an internal error. For
    // the others the trip must be stable: "sub" gives 6, 6 gives "subsystem", and that gives 6
    // again.
    if (value >= 1 && value <= 6) {
        QCOMPARE(QByteArray(vkt_auto_argument_to_name(value)), name);
        QCOMPARE(vkt_name_to_auto_argument(vkt_auto_argument_to_name(value)), value);
    }
}

void TST_VKT_OPTION_TABLE::null_name_is_empty()
{
    QCOMPARE(vkt_name_to_auto_argument(nullptr), 7);
}

void TST_VKT_OPTION_TABLE::illegal_values_are_internal_errors()
{
    const char* const message = "The calling function has passed an illegal VKT_AUTO_ARGUMENT_ENUM";
    VKT_VERIFY_INTERNAL_ERROR(vkt_auto_argument_to_name(0), message, "vkt_tcl_args_auto");
    VKT_VERIFY_INTERNAL_ERROR(vkt_auto_argument_to_name(7), message, "vkt_tcl_args_auto");

    // Values above the range come from one line, values below it from another.
    auto line_of = [](int value) {
        // The line number recorded in the caught error tells which of the two range checks
        // rejected the value, since the message is the same for both.
        return vkt_test::catch_internal_error([value]() { vkt_auto_argument_to_name(value); }).line();
    };
    const int above = line_of(7);
    const int below = line_of(0);
    QVERIFY(above > 0);
    QVERIFY(below > 0);
    // Folding both checks into one comparison, such as an unsigned one, would report a single line
    // and fail here. INT_MAX and INT_MIN below show that the extremes don't wrap to the other
    // side.
    QVERIFY(above != below);
    QCOMPARE(line_of(8), above);
    QCOMPARE(line_of(INT_MAX), above);
    QCOMPARE(line_of(-1), below);
    QCOMPARE(line_of(INT_MIN), below);
}

void TST_VKT_OPTION_TABLE::hash_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("hash");
    QTest::addColumn<uint>("bucket");  // of 61
    QTest::addColumn<bool>("option");  // a key of the option table

    QTest::newRow("h") << QByteArray("h") << 104u << 43u << true;
    QTest::newRow("name") << QByteArray("name") << 3781338u << 9u << true;
    QTest::newRow("subsystem") << QByteArray("subsystem") << 1460196594u << 5u << true;
    // The byte is taken as signed: -23 in 32 unsigned bits is 4294967296 - 23 = 4294967273, and
    // the remainder by 61 is 34. Reading it as 233 would put the key in another bucket.
    QTest::newRow("byte 233 counts as -23") << QByteArray("\xe9") << 4294967273u << 34u << false;
    QTest::newRow("empty") << QByteArray("") << 0u << 0u << false;
}

void TST_VKT_OPTION_TABLE::hash()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, hash);
    QFETCH(uint, bucket);
    QFETCH(bool, option);

    QCOMPARE(uint(VKT_OPTION_TABLE::hash(text.constData())), hash);
    // Checks the row's own arithmetic, for example 104 % 61 = 43, before the bucket is used to
    // look into the table.
    QCOMPARE(hash % 61u, bucket);

    // An option name lies in that bucket of the option table.
    if (option) {
        bool found = false;
        for (const VKT_OPTION_TABLE::NODE* node = vkt_option_table().bucket(bucket); node != nullptr;
             node = node->next) {
            found = found || text == node->key;
        }
        QVERIFY(found);
    }
}

void TST_VKT_OPTION_TABLE::module_tables()
{
    QCOMPARE(vkt_name_to_auto_argument("x"), 0);  // makes both tables

    const VKT_OPTION_TABLE& options = vkt_option_table();
    QCOMPARE(options.entry_count(), 6u);
    QCOMPARE(options.bucket_count(), 61u);
    QCOMPARE(verify_chains(options), 6);
    const QMap<QByteArray, int> option_contents = table_contents(options);
    QCOMPARE(option_contents.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // value() yields 0 for a missing key, and since the expected values start at 1, a missing
        // name fails too.
        QCOMPARE(option_contents.value(s_option_names[i]), i + 1);
    }

    const VKT_OPTION_TABLE& abbreviations = vkt_abbreviation_table();
    QCOMPARE(abbreviations.entry_count(), 26u);
    // 65 is what the growth rule gives for 52 entries, (52 / 4) * 5. The 26 entries by themselves
    // ask for only (26 / 4) * 5 = 30 buckets, which would leave the table at 61.
    QCOMPARE(abbreviations.bucket_count(), jop_hash_50_percent_increase_size(65));
    QCOMPARE(verify_chains(abbreviations), 26);

    // The same table every time.
    QCOMPARE(&vkt_option_table(), &options);
    QCOMPARE(&vkt_abbreviation_table(), &abbreviations);
}

// The abbreviations are exactly the proper prefixes of the option names that
// are no option name and begin no other option name, each with the value of
// the option it abbreviates.
void TST_VKT_OPTION_TABLE::abbreviation_table_holds_the_prefixes()
{
    QMap<QByteArray, int> expected;
    QSet<QByteArray> names;
    for (const char* name : s_option_names) {
        names.insert(name);
    }
    QMap<QByteArray, int> prefix_owners;  // prefix -> how many names it begins
    QMap<QByteArray, int> prefix_value;
    for (int i = 0; i < 6; ++i) {
        const QByteArray name(s_option_names[i]);
        // Stops one short of the full name, so that only proper prefixes are counted. "h"
        // therefore has none, and "help" contributes "h", "he" and "hel".
        for (int length = 1; length < name.size(); ++length) {
            const QByteArray prefix = name.left(length);
            prefix_owners[prefix] += 1;
            // A later name would overwrite the value of a shared prefix, so the value counts only
            // where the number of owners is 1, as the filter below demands.
            prefix_value[prefix] = i + 1;
        }
    }
    for (auto it = prefix_owners.cbegin(); it != prefix_owners.cend(); ++it) {
        if (it.value() == 1 && !names.contains(it.key())) {
            expected.insert(it.key(), prefix_value.value(it.key()));
        }
    }
    // The sum is 2 for "help" (its "h" is a name), 8 for "long_help", 3 for "name", 5 for "params"
    // and 8 for "subsystem".
    QCOMPARE(expected.size(), 26);

    vkt_name_to_auto_argument("x");
    // Comparing whole maps catches surplus keys as well as missing ones and wrong values; the loop
    // after it checks the same keys through the conversion function.
    QCOMPARE(table_contents(vkt_abbreviation_table()), expected);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(vkt_name_to_auto_argument(it.key().constData()), it.value());
    }
}

// The table keeps the caller's text as the key.
void TST_VKT_OPTION_TABLE::keys_are_not_copied()
{
    const char* const name = vkt_auto_argument_to_name(4);
    const VKT_OPTION_TABLE::NODE* node = vkt_option_table().find("name");
    QVERIFY(node != nullptr);
    // The casts to const void* make QCOMPARE compare addresses. Given two const char*, it would
    // compare the text and pass for a copied key as well.
    QCOMPARE(static_cast<const void*>(node->key), static_cast<const void*>(name));

    static const char s_key[] = "key";
    VKT_OPTION_TABLE table;
    table.find_or_insert(s_key) = 3;
    QCOMPARE(static_cast<const void*>(table.find("key")->key), static_cast<const void*>(s_key));
    table.clear();
}

// Insertions into a chain that has a node count as collisions until the
// table grows; the table grows when (entries / 4) * 5 exceeds its buckets,
// which for 61 buckets is at the 52nd entry.
void TST_VKT_OPTION_TABLE::collisions_and_growth()
{
    // The table stores the c_str() pointers, so these strings must neither move nor change while
    // it is in use. They are all made before the first insertion and, being declared before the
    // table, are destroyed after it.
    std::vector<std::string> keys;
    keys.reserve(60);
    for (int i = 0; i < 60; ++i) {
        keys.push_back("key" + std::to_string(i));
    }

    VKT_OPTION_TABLE table;
    QCOMPARE(table.bucket_count(), 61u);
    table.grow(0);
    table.grow(48);  // (48 / 4) * 5 = 60: no growth
    QCOMPARE(table.bucket_count(), 61u);

    // Recomputes the expected collisions independently: an insertion counts when an earlier key
    // already took its bucket. This holds only while the table keeps its 61 buckets.
    QSet<uint> used;
    int collisions = 0;
    for (int i = 0; i < 51; ++i) {
        const uint bucket = VKT_OPTION_TABLE::hash(keys[i].c_str()) % 61u;
        collisions += used.contains(bucket) ? 1 : 0;
        used.insert(bucket);
        table.find_or_insert(keys[i].c_str()) = i;
    }
    QVERIFY(collisions > 0);  // the keys do share chains
    QCOMPARE(table.entry_count(), 51u);
    QCOMPARE(table.bucket_count(), 61u);
    QCOMPARE(table.collision_count(), collisions);
    QCOMPARE(verify_chains(table), 51);

    // The division drops the remainder, so 48 to 51 entries all give 60, which 61 buckets satisfy.
    // The 52nd gives 13 * 5 = 65 and triggers the growth.
    table.find_or_insert(keys[51].c_str()) = 51;
    QCOMPARE(table.entry_count(), 52u);
    QCOMPARE(table.bucket_count(), jop_hash_50_percent_increase_size(65));
    // Growing sets the collision count back to 0, although the nodes may still share chains in the
    // larger table.
    QCOMPARE(table.collision_count(), 0);
    QCOMPARE(verify_chains(table), 52);
    for (int i = 0; i < 52; ++i) {
        const VKT_OPTION_TABLE::NODE* node = table.find(keys[i].c_str());
        QVERIFY(node != nullptr);
        QCOMPARE(int(node->value), i);
    }
    QVERIFY(table.find(keys[52].c_str()) == nullptr);
    QVERIFY(table.find(nullptr) == nullptr);

    table.clear();
    QVERIFY(table.find(keys[0].c_str()) == nullptr);
    // After clear() the entry count no longer tells how many nodes can be found.
    QCOMPARE(table.entry_count(), 52u);  // the counts stay
}

void TST_VKT_OPTION_TABLE::find_or_insert_existing_key()
{
    VKT_OPTION_TABLE table;
    std::int32_t& slot = table.find_or_insert("a");
    // A new key starts with the value 0, so a caller can tell it from a key that was given a
    // nonzero value.
    QCOMPARE(int(slot), 0);
    slot = 5;
    std::int32_t& again = table.find_or_insert("a");
    // The second call must return the same slot with its 5 intact, and finding the key counts
    // neither as an entry nor as a collision, even though its chain has a node.
    QCOMPARE(&again, &slot);
    QCOMPARE(int(again), 5);
    QCOMPARE(table.entry_count(), 1u);
    QCOMPARE(table.collision_count(), 0);
    table.clear();
}

void TST_VKT_OPTION_TABLE::lookup_allocates_nothing()
{
    // The tables are made before counting.
    vkt_name_to_auto_argument("x");
    vkt_auto_argument_to_name(1);

    // The counter sees allocations.
    const long before_control = s_allocations.load();
    // This control guards against an empty success: if the replaced operator new were not in use,
    // the difference measured below would be 0 whatever the lookups did. volatile keeps the
    // pointer from being optimized away.
    void* volatile control = ::operator new(16);
    ::operator delete(control);
    QCOMPARE(s_allocations.load(), before_control + 1);

    // Covers full names, abbreviations, empty and null text, and text that matches nothing, so
    // that the failing lookups are measured as well.
    const char* const texts[] = {"subsystem", "sub", "s", "name", "nam",   "params",     "p", "long_help", "long",
                                 "help",      "hel", "h", "",     nullptr, "subsystems", "x", "\xe9"};
    // Using the results in a sum that is checked at the end keeps the calls from being dropped as
    // unused.
    int sum = 0;
    const long before = s_allocations.load();
    for (int round = 0; round < 100; ++round) {
        for (const char* text : texts) {
            sum += vkt_name_to_auto_argument(text);
        }
        for (int value = 1; value <= 6; ++value) {
            sum += vkt_auto_argument_to_name(value)[0];
        }
    }
    // Read before the QCOMPARE, so that nothing the test macros allocate can enter the
    // measurement.
    const long after = s_allocations.load();
    QCOMPARE(after - before, 0L);
    QVERIFY(sum != 0);
}

void TST_VKT_OPTION_TABLE::argument_processing_without_args()
{
    const char* argv[] = {"vkt_open_dialog"};
    bool handled = false;
    // The flag pointer and the argument array are valid and the count of 1 covers just the command
    // name, so the null first argument is the only thing to object to.
    VKT_VERIFY_INTERNAL_ERROR(vkt_open_dialog_process_arguments(nullptr, &handled, 1, argv), "args != 0",
                              "vkt_tcl_args_auto");
}

VKT_TEST_MAIN(TST_VKT_OPTION_TABLE)

#include "tst_vkt_option_table.moc"
