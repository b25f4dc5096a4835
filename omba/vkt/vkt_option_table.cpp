// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_option_table.h"

#include "host/huv_util.h"
#include "host/jop_hash.h"
#include "host/keft_initializer.h"

// Maps texts to option values through an array of doubly linked chains, the chain being the hash
// modulo the bucket count. Lookups and inserts share find_node; each new node then runs grow,
// which relinks the existing nodes into a larger array. Once clear() has set the array to null,
// lookups find nothing, and grow and a second clear() return at once.
static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

constexpr std::uint32_t s_initial_bucket_count = 61;

}  // namespace

VKT_OPTION_TABLE::VKT_OPTION_TABLE()
    : m_bucket_count(s_initial_bucket_count)
    , m_entry_count(0)
    , m_buckets(new NODE*[s_initial_bucket_count]())
    , m_collision_count(0)
{
}

VKT_OPTION_TABLE::VKT_OPTION_TABLE(std::uint32_t grow_for, const ENTRY* entries, std::size_t count)
    : VKT_OPTION_TABLE()
{
    // Growing before the fill means no node has to move: 52 asks for 65 buckets, more than 61,
    // while 0 leaves the table as it is.
    grow(grow_for);
    for (std::size_t i = 0; i < count; ++i) {
        find_or_insert(entries[i].key) = entries[i].value;
    }
}

std::uint32_t VKT_OPTION_TABLE::hash(const char* text)
{
    std::uint32_t h = 0;
    if (text == nullptr) {
        return h;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        const std::int32_t c = static_cast<signed char>(*p);
        // For "he", 'h' gives 104, then 'e' gives 104 ^ (3328 + 26 + 101) = 3351, which is bucket
        // 57 of 61.
        h ^= (h << 5) + (h >> 2) + static_cast<std::uint32_t>(c);
    }
    return h;
}

// text_hash must be hash(text); another value searches the wrong chain and misses the key.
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
    // Growing frees the array that head refers to, so head must not be used after this call. The
    // node itself is only relinked, so the returned reference stays valid.
    grow(m_entry_count);
    return node->value;
}

void VKT_OPTION_TABLE::grow(std::uint32_t required)
{
    // The division drops the remainder first: 51 entries want 60 buckets and fit in 61, the 52nd
    // wants 65.
    const std::uint32_t wanted = (required / 4) * 5;
    if (wanted <= m_bucket_count || m_buckets == nullptr) {
        return;
    }
    const std::uint32_t new_count = jop_hash_50_percent_increase_size(wanted);
    NODE** new_buckets = new NODE*[new_count]();
    for (std::uint32_t i = 0; i < m_bucket_count; ++i) {
        NODE* node = m_buckets[i];
        while (node != nullptr) {
            // Saved first, because relinking overwrites node->next.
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
    // An index out of range gives null, just as an empty chain does.
    if (m_buckets == nullptr || index >= m_bucket_count) {
        return nullptr;
    }
    return m_buckets[index];
}
