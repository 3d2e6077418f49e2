#pragma once
// The root of every object: a reference count, a flag word and one message entry point.
// Objects ask each other for work only through Msg(id, param); the pointer-sized result
// carries a value, an object pointer or 0 (not handled, false, not found or failed).

#include <atomic>
#include <cstdint>

// The pointer-sized result of every message.
using MRESULT = intptr_t;

// Generic operations that many classes answer.
constexpr unsigned int OBJ_COPY = 0x0000;         // a new copy, owned by the caller
constexpr unsigned int OBJ_GET_KIND = 0x0001;     // OBJKIND_* of the class
constexpr unsigned int OBJ_SERIALIZE = 0x0002;    // IArray* stream: append the serial form
constexpr unsigned int OBJ_DESERIALIZE = 0x0003;  // IArray* stream: read the serial form back
constexpr unsigned int OBJ_TYPE_CODE = 0x0208;    // the class type code

// Results of OBJ_GET_KIND.
constexpr MRESULT OBJKIND_STRING = 1;
constexpr MRESULT OBJKIND_IMAGE = 2;
constexpr MRESULT OBJKIND_ARRAY = 3;

// Ids from here on belong to the application.
constexpr unsigned int MSG_APP_BASE = 0x40000000;

// The interface code of a message id: bits 8 to 15.
constexpr unsigned int MsgInterface(unsigned int msg) { return (msg >> 8) & 0xff; }

class IMObject;
// GlobalPtrs.h: puts an object into a slot of run-time state that names it without owning it.
void GPHold(unsigned int slot, IMObject* obj);

class IMObject {
public:
    IMObject() = default;
    IMObject(const IMObject&) = delete;
    IMObject& operator=(const IMObject&) = delete;
    // An object that was held in a slot of the global pointer table leaves it as it goes.
    virtual ~IMObject();

    // The one request entry point; an id that no class in the chain answers returns 0.
    virtual MRESULT Msg(unsigned int msg, void* param);

    // Subtracts one reference; destroys the object when the count is no longer above 0.
    // Returns the count that remains (0 when the object is gone).
    virtual MRESULT Release();
    virtual IMObject* AddRef();
    virtual MRESULT RefCount();

protected:
    // A 16-bit count that is changed atomically: a worker queue holds its target while the
    // handler runs on the worker thread, and the main thread may hold the same object then.
    std::atomic<int16_t> m_refCount { 1 };
    uint16_t m_flags = 0;    // free for the class

private:
    friend void GPHold(unsigned int slot, IMObject* obj);
    // Set once the object was held in a slot (GPHold): only such objects look at the table as
    // they go, so objects of worker threads never touch it.
    bool m_heldInSlot = false;
};

// Parameters that carry a plain value rather than a record.
inline void* MsgParam(uintptr_t value) { return reinterpret_cast<void*>(value); }
inline uintptr_t ParamValue(const void* param) { return reinterpret_cast<uintptr_t>(param); }

// Sends msg to obj, or answers 0 when there is no object: the shape of every optional-slot read.
inline MRESULT SendMsg(IMObject* obj, unsigned int msg, void* param = nullptr)
{
    return obj ? obj->Msg(msg, param) : 0;
}
