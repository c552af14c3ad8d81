// The list behind signal_cleanup: names that a signal handler may walk and
// remove while the program adds to the list and takes from it, with no lock
// and no limit on their number. An entry is never freed, only emptied and
// taken again, so that a handler never meets freed memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>

namespace zuk {

template <class Char>
class removal_list {
  public:
    struct entry {
        std::atomic<const Char*> name{nullptr};
        int directory = 0;
        entry* next = nullptr;  // set once, before the entry is in the list
    };

    // Takes an empty entry, or adds one. Null when there is no memory.
    entry* add(int directory, const Char* name) {
        for (entry* e = head_.load(std::memory_order_acquire); e != nullptr; e = e->next) {
            const Char* empty = nullptr;
            if (e->name.compare_exchange_strong(empty, claimed())) return fill(e, directory, name);
        }
        entry* e = new (std::nothrow) entry;
        if (e == nullptr) return nullptr;
        e->name.store(claimed());
        e->next = head_.load(std::memory_order_relaxed);
        while (!head_.compare_exchange_weak(e->next, e, std::memory_order_acq_rel)) {
        }
        return fill(e, directory, name);
    }

    static void forget(entry* e) {
        if (e != nullptr) e->name.store(nullptr, std::memory_order_release);
    }

    // Calls remove(directory, name) for each name in the list, emptying its
    // entry first so that no name is removed twice. Safe in a signal handler
    // when `remove` is.
    template <class Remove>
    void remove_all(Remove remove) {
        for (entry* e = head_.load(std::memory_order_acquire); e != nullptr; e = e->next) {
            const Char* name = e->name.load(std::memory_order_acquire);
            if (name == nullptr || name == claimed()) continue;
            if (e->name.compare_exchange_strong(name, nullptr)) remove(e->directory, name);
        }
    }

    // The names in the list now.
    std::size_t size() const {
        std::size_t count = 0;
        for (entry* e = head_.load(std::memory_order_acquire); e != nullptr; e = e->next) {
            const Char* name = e->name.load(std::memory_order_acquire);
            if (name != nullptr && name != claimed()) ++count;
        }
        return count;
    }

  private:
    // Marks an entry taken whose name is not yet set.
    static const Char* claimed() {
        static const Char mark{};
        return &mark;
    }

    static entry* fill(entry* e, int directory, const Char* name) {
        e->directory = directory;
        e->name.store(name, std::memory_order_release);
        return e;
    }

    std::atomic<entry*> head_{nullptr};
};

}  // namespace zuk
