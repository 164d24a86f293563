/*
 * Finds a name's number by probing slots one after another from the place its hash chooses, until
 * the name or an empty slot turns up. Slots refer by number to the list of names. Names are never
 * removed and the table stays at most half full, so an empty slot ends each search.
 */
#include "topology/name_numbering.h"

#include <atomic>
#include <chrono>
#include <random>

#include "topology/split_mix.h"

namespace {

// A secret drawn once per process from the system's random source, the
// clock mixed in should that be weak.
std::uint64_t processSecret()
{
    static const std::uint64_t secret = [] {
        std::random_device device;
        std::uint64_t state = (std::uint64_t(device()) << 32) ^ device();
        state ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return splitMix64(state);
    }();
    return secret;
}

// A fresh key per table, from the process's secret and the tables made so far.
void drawKey(std::uint64_t (&key)[2])
{
    static std::atomic<std::uint64_t> tables{0};
    // The counter gives each table a different seed. Relaxed order is enough, as only the
    // uniqueness of the count matters.
    SplitMix64 random(processSecret() ^ (tables.fetch_add(1, std::memory_order_relaxed) << 1));
    key[0] = random.next();
    // An odd multiplier can be undone modulo 2^64, so multiplying by it loses no information.
    key[1] = random.next() | 1;
}

std::size_t tableSizeFor(std::size_t names)
{
    // Doubling from 16 keeps the size a power of two, which the masks in the lookups need; 100
    // names give 256 slots.
    std::size_t size = 16;
    while (size < 2 * names)
        size *= 2;
    return size;
}

}  // namespace

NameNumbering::NameNumbering(std::size_t expectedNames) : slots(tableSizeFor(expectedNames), Slot{0, 0, -1})
{
    drawKey(key);
    numbered.reserve(expectedNames);
}

// The hash must come from hashOf of this same table, because the key differs between tables.
int NameNumbering::numberOf(std::string_view name, std::size_t hash)
{
    const std::uint64_t head = headOf(name);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.number < 0) {
            slot = {head, static_cast<std::uint32_t>(name.size()), static_cast<std::int32_t>(numbered.size())};
            numbered.push_back(name);
            // With 16 slots the ninth name triggers growth. That replaces the slots and leaves the
            // reference slot dangling, so the result is taken from numbered.
            if (2 * numbered.size() > slots.size())
                grow();
            return static_cast<int>(numbered.size() - 1);
        }
        // Up to eight bytes, head and length settle equality; the length tells a name from the
        // same name followed by zero bytes.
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
        // Slots keep no hash, so it is computed again from the name. The names are all distinct,
        // so finding an empty slot is enough, and the numbers stay the same.
        std::size_t i = hashOfHead(slot.head, numbered[static_cast<std::size_t>(slot.number)]) & mask;
        while (larger[i].number >= 0)
            i = (i + 1) & mask;
        larger[i] = slot;
    }
    slots.swap(larger);
}
