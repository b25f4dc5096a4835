// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A chained hash table from a static text to an option value, the storage of
// the option names of vkt_open_dialog.

#include <cstddef>
#include <cstdint>

// A chained hash table from a static text to an option value. Keys are not
// copied and never freed; a lookup allocates nothing. The nodes and the
// bucket array are released only by clear(): the module's own tables live
// until the module is unloaded, and the unload step clears them after the
// package has been taken away.
class VKT_OPTION_TABLE
{
public:
    struct NODE
    {
        const char* key;
        std::int32_t value;
        NODE* next;
        NODE* previous;
    };

    // A key and its value, for filling a table when it is made.
    struct ENTRY
    {
        const char* key;
        std::int32_t value;
    };

    // An empty table of 61 buckets.
    VKT_OPTION_TABLE();
    // A table of 61 buckets, grown for `grow_for` entries, then filled with
    // `entries` in order.
    VKT_OPTION_TABLE(std::uint32_t grow_for, const ENTRY* entries, std::size_t count);
    VKT_OPTION_TABLE(const VKT_OPTION_TABLE&) = delete;
    VKT_OPTION_TABLE& operator=(const VKT_OPTION_TABLE&) = delete;

    // Hashes a text over its bytes up to the terminating zero. Each byte
    // counts as a signed 8-bit value, so the bytes 128 to 255 add -128 to
    // -1; the arithmetic is modulo 2 to the power 32. 0 for a null or empty
    // text.
    static std::uint32_t hash(const char* text);

    // The node of `text`, or null (also for a null text or a cleared table).
    const NODE* find(const char* text) const;
    // The same, with the text's hash already made, so that one text can be
    // looked up in several tables for the price of one hash.
    const NODE* find(const char* text, std::uint32_t text_hash) const;
    // The value slot of `text`, made with value 0 when it is new. The text
    // itself becomes the key; it must outlive the table. A new node goes to
    // the head of its chain (counted as a collision when the chain had a
    // node already); the entry count grows by one and the table grows for
    // it.
    std::int32_t& find_or_insert(const char* text);
    // Gives the table more buckets when `required` entries need more than
    // it has: (required / 4) * 5 buckets, rounded by the host's sizing
    // function. On growth every node moves, in the order of the old buckets
    // and of each chain from its head, to the head of its new chain; the
    // old array is freed and the collision count restarts from 0 (moves
    // into a chain that had a head count while the nodes move).
    void grow(std::uint32_t required);
    // Frees every node and the bucket array; the counts stay.
    void clear();

    // The head of one chain, for looking at the layout.
    const NODE* bucket(std::uint32_t index) const;

    std::uint32_t bucket_count() const { return m_bucket_count; }
    std::uint32_t entry_count() const { return m_entry_count; }
    std::int32_t collision_count() const { return m_collision_count; }

private:
    NODE* find_node(const char* text, std::uint32_t text_hash) const;

    std::uint32_t m_bucket_count;
    std::uint32_t m_entry_count;
    NODE** m_buckets;
    std::int32_t m_collision_count;
};
