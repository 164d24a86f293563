#include "topology/name_numbering.h"

#include <cstring>

namespace {

std::uint64_t headOf(std::string_view name)
{
    std::uint64_t head = 0;
    std::memcpy(&head, name.data(), name.size() < 8 ? name.size() : 8);
    return head;
}

// The head and the rest of the bytes mixed, so that the low bits, which
// choose the slot, depend on every byte.
std::size_t hashOfHead(std::uint64_t head, std::string_view name)
{
    std::uint64_t hash = head ^ (name.size() * 0x9E3779B97F4A7C15ull);
    for (std::size_t i = 8; i < name.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 0x100000001B3ull;
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::size_t>(hash);
}

std::size_t tableSizeFor(std::size_t names)
{
    std::size_t size = 16;
    while (size < 2 * names)
        size *= 2;
    return size;
}

}  // namespace

NameNumbering::NameNumbering(std::size_t expectedNames) : slots(tableSizeFor(expectedNames), Slot{0, 0, -1})
{
    numbered.reserve(expectedNames);
}

std::size_t NameNumbering::hashOf(std::string_view name)
{
    return hashOfHead(headOf(name), name);
}

void NameNumbering::prefetch(std::size_t hash) const
{
#if defined(__GNUC__)
    __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
#else
    (void)hash;
#endif
}

int NameNumbering::numberOf(std::string_view name, std::size_t hash)
{
    const std::uint64_t head = headOf(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.number < 0) {
            slot = {head, static_cast<std::uint32_t>(name.size()), static_cast<std::int32_t>(numbered.size())};
            numbered.push_back(name);
            if (2 * numbered.size() > slots.size())
                grow();
            return static_cast<int>(numbered.size() - 1);
        }
        if (slot.head == head && slot.length == name.size()
            && (name.size() <= 8 || numbered[static_cast<std::size_t>(slot.number)] == name))
            return slot.number;
    }
}

void NameNumbering::grow()
{
    std::vector<Slot> larger(slots.size() * 2, Slot{0, 0, -1});
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : slots) {
        if (slot.number < 0)
            continue;
        std::size_t i = hashOfHead(slot.head, numbered[static_cast<std::size_t>(slot.number)]) & mask;
        while (larger[i].number >= 0)
            i = (i + 1) & mask;
        larger[i] = slot;
    }
    slots.swap(larger);
}
