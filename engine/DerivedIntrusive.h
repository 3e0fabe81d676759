#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace Common {

// Adds the atomic reference count to T, which implements everything but
// AddRef and Release.
template <class T>
class DerivedIntrusive final : public T {
public:
    template <class... Args>
    explicit DerivedIntrusive(Args&&... args)
        : T(std::forward<Args>(args)...)
    {
    }

    void AddRef() override { m_references.fetch_add(1, std::memory_order_relaxed); }

    void Release() override
    {
        // Only the decrement that reaches zero destroys the object.
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    std::int32_t ReferenceCount() const { return m_references.load(std::memory_order_acquire); }

private:
    ~DerivedIntrusive() = default;

    std::atomic<std::int32_t> m_references{0};
};

// Allocates a DerivedIntrusive<T> built from the arguments, with no reference yet.
template <class T, class... Args>
DerivedIntrusive<T>* MakeIntrusive(Args&&... args)
{
    return new DerivedIntrusive<T>(std::forward<Args>(args)...);
}

}  // namespace Common
