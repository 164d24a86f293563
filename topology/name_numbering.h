#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Numbers for names in order of first appearance: 0 for the first name
// seen, 1 for the next new one, and so on. The names are views into text
// that the caller keeps alive.
//
// An open-addressing table whose slots hold each name's length and first
// eight bytes: most lookups of short names (node numbers, city codes) then
// read one slot and nothing else, which matters more than anything else
// when a large edge list names 100 000 nodes 600 000 times.
class NameNumbering {
public:
    // Room for about expectedNames names before the table grows.
    explicit NameNumbering(std::size_t expectedNames = 0);

    // The number of name, given the next number when it is new.
    int numberOf(std::string_view name) { return numberOf(name, hashOf(name)); }
    int numberOf(std::string_view name, std::size_t hash);
    // The number of name; -1 when it has none.
    int find(std::string_view name) const;

    // A name's hash, and a hint to fetch its slot ahead of numberOf, so
    // that a reader can overlap the lookups of many names. The hash is keyed
    // by a secret drawn per process, so that no file can be made whose
    // names all fall into one run of slots.
    std::size_t hashOf(std::string_view name) const { return hashOfHead(headOf(name), name); }
    void prefetch(std::size_t hash) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
#else
        (void)hash;
#endif
    }

    // The names in number order.
    const std::vector<std::string_view>& names() const { return numbered; }

private:
    struct Slot {
        std::uint64_t head;    // the first eight bytes, zero-padded
        std::uint32_t length;
        std::int32_t number;   // -1: empty
    };

    // The first eight bytes, zero-padded, as one number.
    static std::uint64_t headOf(std::string_view name)
    {
        std::uint64_t head = 0;
        const std::size_t count = name.size() < 8 ? name.size() : 8;
        for (std::size_t i = 0; i < count; ++i)
            head |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
        return head;
    }

    // The head and the rest of the bytes, eight at a time, mixed with the
    // key, so that the low bits, which choose the slot, depend on every
    // byte and on the key.
    std::size_t hashOfHead(std::uint64_t head, std::string_view name) const
    {
        std::uint64_t hash = (head ^ key[0]) + name.size() * 0x9E3779B97F4A7C15ull;
        for (std::size_t i = 8; i < name.size(); i += 8) {
            hash = mixed(hash) ^ headOf(name.substr(i));
            hash *= key[1];
        }
        return static_cast<std::size_t>(mixed(hash * key[1]) ^ key[0]);
    }
    static std::uint64_t mixed(std::uint64_t value)
    {
        value ^= value >> 32;
        value *= 0xD6E8FEB86659FD93ull;
        value ^= value >> 32;
        return value;
    }

    void grow();

    std::uint64_t key[2];     // random; key[1] odd
    std::vector<Slot> slots;  // a power of two, at most half full
    std::vector<std::string_view> numbered;
};
