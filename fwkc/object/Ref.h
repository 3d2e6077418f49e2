#pragma once
// Ref<T>: holds one reference to an IMObject and releases it when it goes out of scope,
// so that no early return leaks. Adopts the reference it is given (a factory's result);
// use Ref<T>::Retain to take a new one.

#include "fwkc/sdk/IMObject.h"
#include <utility>

template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted) : m_obj(adopted) {}
    Ref(const Ref& other) : m_obj(other.m_obj) { if (m_obj) m_obj->AddRef(); }
    Ref(Ref&& other) noexcept : m_obj(std::exchange(other.m_obj, nullptr)) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref other) noexcept { std::swap(m_obj, other.m_obj); return *this; }

    static Ref Retain(T* obj) { if (obj) obj->AddRef(); return Ref(obj); }

    T* get() const { return m_obj; }
    T* operator->() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

    // Gives the reference to the caller.
    T* leak() { return std::exchange(m_obj, nullptr); }
    void reset(T* adopted = nullptr)
    {
        T* old = std::exchange(m_obj, adopted);
        if (old) old->Release();
    }

private:
    T* m_obj = nullptr;
};
