/*
 * A smart pointer that holds one counted reference: constructing and copying call AddRef,
 * destroying and overwriting call Release, and moves pass the reference along without touching the
 * count. MakeIntrusive objects start at zero, so wrapping the raw pointer brings the count to one.
 */
#pragma once

namespace Common {

// Holds one reference to an object of the IIntrusive family, or nothing.
template <class T>
class IntrusiveRef {
public:
    IntrusiveRef() = default;

    explicit IntrusiveRef(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    IntrusiveRef(const IntrusiveRef& other)
        : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }

    IntrusiveRef(IntrusiveRef&& other) noexcept
        : m_object(other.m_object)
    {
        other.m_object = nullptr;
    }

    IntrusiveRef& operator=(const IntrusiveRef& other)
    {
        IntrusiveRef copy(other);
        // Copying first keeps the object alive under self-assignment or when both refs hold the
        // same object, because the count rises before the old reference is dropped.
        return *this = static_cast<IntrusiveRef&&>(copy);
    }

    // The old object is released only after the new one is stored.
    IntrusiveRef& operator=(IntrusiveRef&& other) noexcept
    {
        if (this != &other) {
            T* taken = other.m_object;
            other.m_object = nullptr;
            T* old = m_object;
            m_object = taken;
            if (old)
                old->Release();
        }
        return *this;
    }

    ~IntrusiveRef()
    {
        if (m_object)
            m_object->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace Common
