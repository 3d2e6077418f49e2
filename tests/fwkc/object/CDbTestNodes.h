#pragma once
// Database test nodes and a chain renderer shared by the CDb* tests.

#include "fwkc/object/CDbObject.h"
#include "fwkc/object/SysMem.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IDbMasterList.h"
#include "tests/support/GPFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace dbtest {

// A node with a one-letter label and, by default, a control-like type code so enumerators
// return it. It appends its label to *deaths when destroyed, keeps a block from the system
// object while it lives (so leaks show in the system double's live-block count), records the
// ids it receives and answers ids from a table.
class TestNode : public CDbObject {
public:
    TestNode(IMObject* parent, char label, std::string* deaths, MRESULT typeCode = 0x10000)
        : CDbObject(parent, static_cast<unsigned int>(label)), label(label), m_deaths(deaths),
          m_typeCode(typeCode), m_block(SysMemAlloc(8))
    {
    }
    ~TestNode() override
    {
        if (onDestroy)
            onDestroy(this);
        SysMemFree(m_block);
        if (m_deaths)
            *m_deaths += label;
    }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        received.push_back(msg);
        if (onMsg) {
            if (MRESULT r = onMsg(msg, param))
                return r;
        }
        if (auto it = answers.find(msg); it != answers.end())
            return it->second;
        if (msg == OBJ_TYPE_CODE)
            return m_typeCode;
        if (msg == kReleaseYourself) {
            Release();
            return 0;
        }
        return CDbObject::Msg(msg, param);
    }

    size_t CountOf(unsigned int msg) const
    {
        size_t n = 0;
        for (unsigned int m : received)
            n += m == msg;
        return n;
    }
    void SetAtrKind(uint32_t kind) { m_atrKind = kind; }

    // Gives up the reference its owner holds, as a control that closes itself does.
    static constexpr unsigned int kReleaseYourself = 0x40000001;

    const char label;
    std::map<unsigned int, MRESULT> answers;
    std::function<MRESULT(unsigned int, void*)> onMsg;  // asked first; 0 goes on
    std::function<void(TestNode*)> onDestroy;           // runs first in the destructor
    std::vector<unsigned int> received;

private:
    std::string* m_deaths;
    MRESULT m_typeCode;
    void* m_block;
};

inline MRESULT Send(IMObject* obj, unsigned int msg, uintptr_t value = 0)
{
    return obj->Msg(msg, MsgParam(value));
}
inline MRESULT SendObj(IMObject* obj, unsigned int msg, IMObject* arg)
{
    return obj->Msg(msg, arg);
}
inline IMObject* Obj(MRESULT r)
{
    return reinterpret_cast<IMObject*>(r);
}

inline std::string Label(IMObject* obj)
{
    std::string s = Send(obj, DBOBJECT_IS_ERASED) ? "-" : "";
    if (auto* node = dynamic_cast<TestNode*>(obj))
        return s + node->label;
    MRESULT type = Send(obj, OBJ_TYPE_CODE);
    if (type == DBTYPE_ROOT)
        return s + "root";
    if (type == DBTYPE_SCAN_MARKER)
        return s + "^";
    if (auto* name = reinterpret_cast<const wchar_t*>(Send(obj, DBOBJECT_GET_LIST_NAME))) {
        for (; *name; ++name)
            s += static_cast<char>(*name);
        return s;
    }
    return s + "?";
}

// Renders obj's block as "r(a(b,c),d())" by walking the chain forwards; erased objects are
// marked "-", scan markers "^". Checks every back-link and parent field on the way.
inline std::string Render(IMObject* obj)
{
    std::string out = Label(obj);
    IMObject* end = Obj(Send(obj, DBOBJECT_GET_SL));
    if (!end)
        return out;
    out += "(";
    std::vector<IMObject*> owners{obj};
    std::vector<IMObject*> ends{end};
    IMObject* prev = obj;
    bool first = true;
    for (int guard = 0; guard < 1000; ++guard) {
        IMObject* p = Obj(Send(prev, DBOBJECT_NEXT));
        if (!p) {
            ADD_FAILURE() << "the chain ends inside the block: " << out;
            return out + "!";
        }
        EXPECT_EQ(Obj(Send(p, DBOBJECT_PREV)), prev) << "back-link after " << out;
        EXPECT_EQ(Obj(Send(p, DBOBJECT_PARENT)), owners.back()) << "parent after " << out;
        prev = p;
        if (p == ends.back()) {
            EXPECT_EQ(Send(p, OBJ_TYPE_CODE), DBTYPE_SL_MARKER);
            out += ")";
            owners.pop_back();
            ends.pop_back();
            if (ends.empty())
                return out;
            first = false;
            continue;
        }
        if (!first)
            out += ",";
        first = false;
        out += Label(p);
        if (IMObject* e = Obj(Send(p, DBOBJECT_GET_SL))) {
            out += "(";
            owners.push_back(p);
            ends.push_back(e);
            first = true;
        }
    }
    ADD_FAILURE() << "the chain does not close: " << out;
    return out + "!";
}

// A database root made for the test and released at its end (if the test has not released it).
class RootFixture : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        root = DbMakeMasterList();
    }
    void TearDown() override
    {
        if (IMObject* r = GPObj(GP_DB_ROOT))
            r->Release();
        GPFixture::TearDown();
    }
    MRESULT Mark() { return GPSend(GP_DB_ROOT, DBMASTERLIST_GET_MARK); }

    IMObject* root = nullptr;
    std::string deaths;  // labels of destroyed test nodes, in order
};

} // namespace dbtest
