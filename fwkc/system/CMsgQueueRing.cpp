// The ring of a message queue: writing, taking and discarding records. Every function here runs
// with the queue's lock held.

#include "fwkc/system/CMsgQueue.h"

#include "fwkc/sdk/ITimeMgr.h"

#include <cstring>
#include <new>

namespace {

// Field offsets within a record. With 8-byte pointers the target sits at 8, the parameter at 16
// and the payload starts at 24, which is RECORD_HEADER.
constexpr uint32_t OFF_LENGTH = 0;
constexpr uint32_t OFF_MSG = 4;
constexpr uint32_t OFF_TARGET = 8;
constexpr uint32_t OFF_PARAM = 8 + sizeof(void*);

uint32_t NextRecordAt(uint32_t end)
{
    // Rounds up to a multiple of 8: 41 gives 48, and 48 stays 48. Records store their unrounded
    // length, so writer and readers must all step with this function. A record ending at 0xFFFC
    // gives 0x10000, past RING_CAPACITY, which makes the next write wrap.
    return (end + CMsgQueue::RECORD_ALIGN - 1) & ~(CMsgQueue::RECORD_ALIGN - 1);
}

uint32_t GetU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void PutU32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

void* GetPtr(const uint8_t* p)
{
    void* v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void PutPtr(uint8_t* p, const void* v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

void CMsgQueue::ResetIfEmpty()
{
    // Nothing points into the ring once its records are taken: start again at the front.
    if (m_pending != 0)
        return;
    // A record is never split, so going back to 0 makes the whole capacity available to one record
    // again.
    m_read = m_write = 0;
    m_wrap = RING_CAPACITY;
    m_wrapped = false;
    m_pendingTicks = 0;
}

bool CMsgQueue::WriteRecord(const MSGS_MsgQueuePost& post, uint32_t length)
{
    ResetIfEmpty();
    uint32_t at;
    if (!m_wrapped) {
        // With m_write at 65000, a 1000-byte record would end at 66000, past 65532. It goes to
        // offset 0 if m_read is at least 1000, and m_wrap keeps 65000 as the end of the older
        // records.
        if (m_write + length <= RING_CAPACITY) {
            at = m_write;
        } else if (length <= m_read) {
            // No room before the end, but in front of the pending records.
            m_wrap = m_write;
            m_wrapped = true;
            at = 0;
        } else {
            return false; // the ring is full: what is queued stays
        }
    } else if (m_write + length <= m_read) {
        // Once wrapped, m_write equal to m_read means full, not empty; m_wrapped tells the two
        // apart.
        at = m_write;
    } else {
        return false;
    }

    uint8_t* rec = m_ring + at;
    PutU32(rec + OFF_LENGTH, length);
    PutU32(rec + OFF_MSG, post.msg);
    PutPtr(rec + OFF_TARGET, post.target);
    void* param = post.param;
    if (post.payloadSize) {
        std::memcpy(rec + RECORD_HEADER, post.param, post.payloadSize);
        // This address is valid only while the record stays in the ring; TakeRecord replaces it
        // with the address of its copy.
        param = rec + RECORD_HEADER;
    }
    PutPtr(rec + OFF_PARAM, param);

    m_write = NextRecordAt(at + length);
    ++m_pending;
    m_postCount.fetch_add(1, std::memory_order_relaxed);
    if (post.msg == TIMEMGR_CHECK_TIMERS)
        ++m_pendingTicks;
    return true;
}

bool CMsgQueue::TakeRecord(Delivery& out)
{
    while (m_ring && m_pending > 0) {
        if (m_wrapped && m_read >= m_wrap) {
            m_read = 0;
            m_wrap = RING_CAPACITY;
            m_wrapped = false;
        }
        const uint8_t* rec = m_ring + m_read;
        uint32_t length = GetU32(rec + OFF_LENGTH);
        uint32_t msg = GetU32(rec + OFF_MSG);
        m_read = NextRecordAt(m_read + length);
        --m_pending;
        // DiscardMatching already lowered the tick count for this record, so it must not be
        // lowered again here.
        if (msg == MSGQUEUE_DONE_MARK)
            continue; // discarded: its reference was given back then
        if (msg == TIMEMGR_CHECK_TIMERS && m_pendingTicks > 0)
            --m_pendingTicks;

        out.msg = msg;
        out.deliver = true;
        out.target = static_cast<IMObject*>(GetPtr(rec + OFF_TARGET));
        out.param = GetPtr(rec + OFF_PARAM);
        uint32_t size = length - RECORD_HEADER;
        if (size) {
            unsigned char* copy = out.inlinePayload;
            if (size > sizeof out.inlinePayload) {
                out.bigPayload.reset(new (std::nothrow) unsigned char[size]);
                copy = out.bigPayload.get();
            }
            if (copy) {
                std::memcpy(copy, rec + RECORD_HEADER, size);
                out.param = copy;
            } else {
                out.deliver = false; // no memory for the copy: only its reference goes back
            }
        }
        // The payload has been copied by now, so the next post may overwrite this record.
        ResetIfEmpty();
        return true;
    }
    ResetIfEmpty();
    return false;
}

void CMsgQueue::Dropped::Add(IMObject* target)
{
    if (target && count < MAX_RECORDS)
        targets[count++] = target;
}

void CMsgQueue::Dropped::ReleaseAll()
{
    for (uint32_t i = 0; i < count; ++i)
        targets[i]->Release();
    count = 0;
}

void CMsgQueue::DiscardAll(Dropped& dropped)
{
    // A null target and id 0 match every record. This pass must come before the count is cleared,
    // because it walks m_pending records to collect their targets.
    DiscardMatching(nullptr, 0, dropped);
    m_pending = 0;
    ResetIfEmpty();
}

void CMsgQueue::DiscardMatching(IMObject* target, uint32_t msg, Dropped& dropped)
{
    if (!m_ring)
        return;
    // The walk uses its own position and wrap flag, leaving the ring's read state alone.
    uint32_t at = m_read;
    bool wrapped = m_wrapped;
    for (uint32_t i = 0; i < m_pending; ++i) {
        if (wrapped && at >= m_wrap) {
            at = 0;
            wrapped = false;
        }
        uint8_t* rec = m_ring + at;
        uint32_t id = GetU32(rec + OFF_MSG);
        auto* recTarget = static_cast<IMObject*>(GetPtr(rec + OFF_TARGET));
        bool matches = (!target || recTarget == target) && (!msg || id == msg);
        if (id != MSGQUEUE_DONE_MARK && matches) {
            // Only the id changes. The length must survive for later walks, and m_pending still
            // counts the record until TakeRecord steps over it.
            PutU32(rec + OFF_MSG, MSGQUEUE_DONE_MARK);
            dropped.Add(recTarget);
            if (id == TIMEMGR_CHECK_TIMERS && m_pendingTicks > 0)
                --m_pendingTicks;
        }
        at = NextRecordAt(at + GetU32(rec + OFF_LENGTH));
    }
}
