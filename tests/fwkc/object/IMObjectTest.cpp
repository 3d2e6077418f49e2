/*
 * Checks how IMObject counts references and answers messages, and how Ref shares ownership,
 * through a subclass that adds one to a test's counter when it is destroyed. The counter belongs
 * to the test and outlives the object, so it can still be read after the last Release. Ids the
 * subclass does not answer fall through to the base, which gives 0.
 */
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IMObject.h"

#include <gtest/gtest.h>

namespace {

// Counts its destructions, and answers one id of its own while passing the rest to its base.
class Probe : public IMObject {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case 0x7701:
            return OnEcho(param);
        default:
            return IMObject::Msg(msg, param);
        }
    }

private:
    MRESULT OnEcho(void* param) { return static_cast<MRESULT>(ParamValue(param)) + 1; }
    int* m_destroyed;
};

TEST(IMObject, NewObjectHasOneReferenceAndSecondReleaseDestroys)
{
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    EXPECT_EQ(p->RefCount(), 1);
    EXPECT_EQ(p->AddRef(), p);
    EXPECT_EQ(p->RefCount(), 2);
    p->Release();
    EXPECT_EQ(destroyed, 0);
    p->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(IMObject, HoldsUpTo32767ReferencesAndDestroysAtTheLastRelease)
{
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    // Starting at 1 counts the reference the object is born with, so 32766 calls bring the count
    // to 32767.
    for (int i = 1; i < 32767; ++i)
        p->AddRef();
    EXPECT_EQ(p->RefCount(), 32767);
    for (int i = 1; i < 32767; ++i)
        p->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(p->RefCount(), 1);
    p->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(IMObject, UnansweredIdReturnsZeroAndOwnIdIsHandled)
{
    int destroyed = 0;
    Ref<Probe> p(new Probe(&destroyed));
    EXPECT_EQ(p->Msg(0x7701, MsgParam(41)), 42);
    EXPECT_EQ(p->Msg(0x7702, MsgParam(41)), 0);
    EXPECT_EQ(p->Msg(OBJ_TYPE_CODE, nullptr), 0);
    EXPECT_EQ(SendMsg(nullptr, 0x7701, MsgParam(1)), 0);
    EXPECT_EQ(MsgInterface(0x2103), 0x21u);
}

TEST(Ref, ReleasesOnceWhenScopeEnds)
{
    int destroyed = 0;
    {
        Ref<Probe> a(new Probe(&destroyed));
        Ref<Probe> b = a;  // takes its own reference
        EXPECT_EQ(a->RefCount(), 2);
        // Retain adds a reference to a raw pointer, while the constructor above took over the
        // first one.
        Ref<Probe> c = Ref<Probe>::Retain(a.get());
        EXPECT_EQ(a->RefCount(), 3);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
