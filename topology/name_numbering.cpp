#include "topology/name_numbering.h"

#include <chrono>
#include <random>

namespace {

// A fresh key per table: the system's random source where it has one, the
// clock and the table's address mixed in should it be weak.
void drawKey(std::uint64_t (&key)[2], const void* table)
{
    std::random_device device;
    std::seed_seq seeds{device(), device(), device(), device(),
                        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(table))};
    std::mt19937_64 random(seeds);
    key[0] = random();
    key[1] = random() | 1;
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
    drawKey(key, this);
    numbered.reserve(expectedNames);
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

int NameNumbering::find(std::string_view name) const
{
    const std::uint64_t head = headOf(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.number < 0)
            return -1;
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
