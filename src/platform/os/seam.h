#pragma once

#include <mutex>
#include <utility>

// One replaceable piece of behaviour (a handler, a folder, a set of sources):
// empty by default, so the real behaviour runs; tests install a replacement.
// Reads and writes may come from any thread; a reader gets a copy, so a
// replacement made meanwhile never pulls the value from under a running call.
template <class T>
class Seam {
public:
    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};
