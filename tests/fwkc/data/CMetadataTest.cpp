// The metadata manager: its slot, gathering an object's properties (hidden ones, composites and
// attribute children), getting and setting one property, enumerated values by name, and the
// client-information strings.

#include "tests/fwkc/data/CMetadataFixture.h"

#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IDbObject.h"

#include <cstring>
#include <memory>

namespace {

// Checks the metadata manager against a provider double whose properties point at local variables
// of each test. Gather asks the manager for its flat list of records and copies it out, which the
// listing tests then compare by index, depth and address. The tests that set values look at the
// variables themselves and at the change notices the provider recorded. The manager reads its flag
// block when it is made, so the last test releases it, fills the slot and makes a new one.
std::vector<MdmGathered> Gather(
    IMObject* mdm, IMObject* obj, uint8_t expand, uint8_t hidden, uint8_t skipOwn = 0)
{
    MSGS_MdmMetaData rec { obj, expand, 0, skipOwn, hidden };
    // The answer is an array passed back as an integer; the Ref takes it over and releases it on
    // return.
    Ref<IMObject> array(reinterpret_cast<IMObject*>(mdm->Msg(MDM_META_DATA, &rec)));
    std::vector<MdmGathered> out;
    if (!array)
        return out;
    auto n = static_cast<size_t>(array->Msg(ARY_COUNT, nullptr));
    const auto* records = reinterpret_cast<const MdmGathered*>(array->Msg(ARY_DATA_PTR, nullptr));
    // The records are copied while the array is still held. Their data pointers go on pointing at
    // the properties' own storage, not at copies of the values.
    out.assign(records, records + n);
    return out;
}

TEST_F(MetadataTest, TheManagerLivesInSlot32UntilReleased)
{
    EXPECT_EQ(GPObj(GP_METADATA_MGR), mdm.get());
    mdm.reset();
    EXPECT_EQ(GPObj(GP_METADATA_MGR), nullptr);
}

TEST_F(MetadataTest, AHiddenPropertyIsListedOnlyWhenAskedAndNeverSaved)
{
    uint32_t shown = 1, hidden = 2;
    provider.Add(L"shown", &shown, 16);
    provider.Add(L"hidden", &hidden, 16, nullptr, 0, MDM_FLAG_HIDDEN);

    EXPECT_EQ(Gather(mdm.get(), &provider, 0, 0).size(), 1u);
    auto all = Gather(mdm.get(), &provider, 0, 1);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[1].name, L"hidden");
    EXPECT_EQ(all[1].flags, MDM_FLAG_HIDDEN);

    Ref<IStr> text(MakeStr());
    MSGS_MdmStr rec { &provider, text.get() };
    Send(MDM_SAVE_STR, &rec);
    // The hidden property is missing from the saved text too, and no argument of MDM_SAVE_STR is
    // there to ask for it.
    EXPECT_EQ(StrText(text.get()), L"shown=1\n");
}

TEST_F(MetadataTest, ADimensionStyleExpandsIntoItsFieldsAndTheArrowStyleOneLevelDeeper)
{
    // The contents do not matter here; the test compares addresses inside this block.
    unsigned char style[sizeof(MdmDimStyle)] = {};
    provider.Add(L"dim", style, 203, nullptr, 0, 0x40);
    auto records = Gather(mdm.get(), &provider, 1, 0);
    // The composite itself, its 18 fields and the four fields of the arrow style.
    ASSERT_EQ(records.size(), 1u + 18u + 4u);
    EXPECT_EQ(records[0].depth, 0u);
    // "arrowstyle" is the ninth field; its own four fields follow it, two levels down.
    EXPECT_STREQ(records[9].name, L"arrowstyle");
    EXPECT_EQ(records[9].depth, 1u);
    EXPECT_EQ(records[9].data, style + 28);
    EXPECT_STREQ(records[10].name, L"length");
    // Record 0 is the composite, so the ninth field has index 9 and its own fields have 10 to 13.
    EXPECT_EQ(records[13].depth, 2u);
    EXPECT_STREQ(records[13].name, L"thick");
    // Offsets add up through the levels: the arrow style starts at byte 28 and its last field 9
    // bytes further, at byte 37 of the style.
    EXPECT_EQ(records[13].data, style + 28 + 9);
    EXPECT_STREQ(records.back().name, L"fmttext");
    EXPECT_EQ(records.back().type, 50u);
    EXPECT_EQ(records.back().flags, 0x40u); // the composite's flags
    // Without expand only the composite itself.
    EXPECT_EQ(Gather(mdm.get(), &provider, 0, 0).size(), 1u);
}

TEST_F(MetadataTest, APointArrayExpandsIntoOneRecordPerElementAndAnEmptyOneIntoNone)
{
    Ref<IArray> points(MakeArray(16, 4, 8));
    IArray* held = points.get();
    // The property's data is the address of the pointer to the array, not the array itself, so
    // held must live as long as the provider is asked.
    provider.Add(L"pts", &held, 205);
    // Expansion is on, yet the empty array adds nothing to the record of the composite.
    EXPECT_EQ(Gather(mdm.get(), &provider, 1, 0).size(), 1u);

    double p[2] = { 1, 2 };
    MSGS_AryAppend append { p, 1 };
    points->Msg(ARY_APPEND, &append);
    points->Msg(ARY_APPEND, &append);
    auto records = Gather(mdm.get(), &provider, 1, 0);
    // One record for the composite and one for each of the two appended points.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].type, 40u);
    EXPECT_EQ(records[1].depth, 1u);
    // Neighbouring elements lie 16 bytes apart, the size of two doubles.
    EXPECT_EQ(
        static_cast<unsigned char*>(records[2].data) - static_cast<unsigned char*>(records[1].data),
        16);
}

// A parent that does not report its own properties, with two children in the object database
// (one without an attribute kind) and the end marker of its sub-list.
class DbParent : public PropertyProvider {
public:
    // Gives the manager the two ends of the child list: the first child and the marker at which
    // the walk stops. Both answers return before the base class is called, so these messages are
    // not recorded.
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == DBOBJECT_FIRST_SL)
            return reinterpret_cast<MRESULT>(first);
        if (msg == DBOBJECT_GET_SL)
            return reinterpret_cast<MRESULT>(&end);
        return PropertyProvider::Msg(msg, param);
    }
    IMObject* first = nullptr;
    RecordingObject end;
};

TEST_F(MetadataTest, AnObjectWithoutItsOwnDataListsItsAttributeChildrenMarkedAdded)
{
    uint32_t own = 1, a = 2, b = 3;
    DbParent parent;
    // The parent still reports its own property when asked for its data; this answer decides
    // whether its children are listed as well.
    parent.hasData = 0;
    parent.Add(L"own", &own, 16);
    PropertyProvider withKind, withoutKind;
    withKind.Add(L"a", &a, 16);
    withoutKind.Add(L"b", &b, 16);
    // The chain is withoutKind, withKind, end. The child without a kind comes first, so the walk
    // has to go on past it to find "a".
    parent.first = &withoutKind;
    withoutKind.answers[DBOBJECT_NEXT_MAIN] = reinterpret_cast<MRESULT>(&withKind);
    withKind.answers[DBOBJECT_GET_ATR_KIND] = 7;
    withKind.answers[DBOBJECT_NEXT_MAIN] = reinterpret_cast<MRESULT>(&parent.end);

    auto records = Gather(mdm.get(), &parent, 0, 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[0].name, L"own");
    EXPECT_EQ(records[0].flags, 0u);
    EXPECT_STREQ(records[1].name, L"a");
    EXPECT_EQ(records[1].flags, MDM_FLAG_ADDED);
    // The child is passed over before it is asked for its properties, not filtered out afterwards.
    EXPECT_EQ(withoutKind.CountOf(MDM_ENUM_DATA), 0u);

    // The last argument is skipOwn, which leaves out the parent's "own" and keeps the child's
    // record.
    auto childrenOnly = Gather(mdm.get(), &parent, 0, 0, 1);
    ASSERT_EQ(childrenOnly.size(), 1u);
    EXPECT_STREQ(childrenOnly[0].name, L"a");
}

TEST_F(MetadataTest, GetAndSetRequireTheNameAndTheTypeAndTellTheObject)
{
    uint32_t value = 5;
    double real = 1.5;
    provider.Add(L"value", &value, 16);
    provider.Add(L"real", &real, 31);
    provider.Add(L"value", &real, 31); // a later property of one name wins

    // 99 is a marker that shows whether a refused read wrote to the target.
    uint32_t out = 99;
    MSGS_MdmData get { &provider, L"value", &out, 16 };
    EXPECT_EQ(Send(MDM_OBJ_GET_DATA, &get), 0); // "value" is found as the f64
    EXPECT_EQ(out, 99u);
    double outReal = 0;
    MSGS_MdmData getReal { &provider, L"real", &outReal, 31 };
    EXPECT_EQ(Send(MDM_OBJ_GET_DATA, &getReal), 1);
    EXPECT_EQ(outReal, 1.5);

    double in = -4;
    MSGS_MdmData set { &provider, L"real", &in, 31 };
    EXPECT_EQ(Send(MDM_OBJ_SET_DATA, &set), 1);
    EXPECT_EQ(real, -4);
    ASSERT_EQ(provider.ChangedValues().size(), 1u);
    // The notice carries the address of the changed property, not the new value or its source.
    EXPECT_EQ(provider.ChangedValues()[0], &real);
    // Names are compared with case, so "Real" is not "real"; nothing is set and no second notice
    // is sent.
    MSGS_MdmData setMissing { &provider, L"Real", &in, 31 };
    EXPECT_EQ(Send(MDM_OBJ_SET_DATA, &setMissing), 0);
    EXPECT_EQ(provider.ChangedValues().size(), 1u);
}

TEST_F(MetadataTest, SetOfAStringCopiesTheTextAndOfAnObjectReleasesTheOldOne)
{
    // The string property starts out null, so the manager has no string to copy into.
    IStr* held = nullptr;
    IMObject* object = MakeStr(L"old");
    provider.Add(L"name", &held, 50);
    provider.Add(L"object", &object, 54);

    Ref<IStr> given(MakeStr(L"new text"));
    // Values of these types are passed as the address of a pointer, just as the properties
    // themselves are stored.
    IStr* givenPtr = given.get();
    MSGS_MdmData setText { &provider, L"name", &givenPtr, 50 };
    EXPECT_EQ(Send(MDM_OBJ_SET_DATA, &setText), 1);
    ASSERT_NE(held, nullptr); // a string is made for the property
    // The property gets a string of its own, so given can be released without affecting it.
    EXPECT_NE(held, given.get());
    EXPECT_EQ(StrText(held), L"new text");

    // Here the pointer itself is stored and the test's reference passes to the property, so
    // replacement is not released separately.
    IMObject* replacement = MakeStr(L"replacement");
    MSGS_MdmData setObject { &provider, L"object", &replacement, 54 };
    EXPECT_EQ(Send(MDM_OBJ_SET_DATA, &setObject), 1);
    EXPECT_EQ(object, replacement);
    // The provider keeps only the addresses of these pointers, so the test has to release what
    // they hold in the end.
    held->Release();
    object->Release();
}

TEST_F(MetadataTest, EnumeratedValuesByName)
{
    // The values table on the heap, sized exactly, so that a read outside it is caught.
    auto table = std::make_unique<int32_t[]>(3);
    // The table runs beside the names: "small" is 10 and "large" is 20, with -1 after them.
    table[0] = 10, table[1] = 20, table[2] = -1;
    uint32_t value = 20;
    uint32_t plain = 1;
    // The names are separated by zeros and end with an empty string, which the literal's own
    // terminator completes. The last argument hands over the table of values.
    provider.Add(L"size", &value, 19, L"small\0large\0", reinterpret_cast<uintptr_t>(table.get()));
    // Without a table the value is the position in the list, so 1 stands for "one".
    provider.Add(L"plain", &plain, 19, L"zero\0one\0two\0");
    provider.Add(L"number", &plain, 16);

    MSGS_MdmEnumName get { &provider, L"size", nullptr };
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(Send(MDM_OBJ_GET_ENUM_NAME, &get)), L"large");
    MSGS_MdmEnumName getPlain { &provider, L"plain", nullptr };
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(Send(MDM_OBJ_GET_ENUM_NAME, &getPlain)), L"one");

    MSGS_MdmEnumName set { &provider, L"size", L"small" };
    EXPECT_EQ(Send(MDM_OBJ_SET_ENUM_NAME, &set), 1);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(provider.CountOf(SESSION_ENT_DATA_CHANGED), 1u);

    // A name that the list does not hold leaves the value and answers 0, without a notice.
    for (const wchar_t* name : { L"medium", L"", L"smal" }) {
        // "medium" is absent, "" could be mistaken for the empty string that ends the list, and
        // "smal" is only the beginning of "small".
        MSGS_MdmEnumName unknown { &provider, L"size", name };
        EXPECT_EQ(Send(MDM_OBJ_SET_ENUM_NAME, &unknown), 0);
        EXPECT_EQ(value, 10u);
    }
    // A null name asks for nothing to be set and must not send a notice either.
    MSGS_MdmEnumName noName { &provider, L"size", nullptr };
    EXPECT_EQ(Send(MDM_OBJ_SET_ENUM_NAME, &noName), 0);
    EXPECT_EQ(provider.CountOf(SESSION_ENT_DATA_CHANGED), 1u);

    MSGS_MdmEnumName setPlain { &provider, L"plain", L"two" };
    EXPECT_EQ(Send(MDM_OBJ_SET_ENUM_NAME, &setPlain), 1);
    EXPECT_EQ(plain, 2u);
    // The property exists but is not of the enumerated type, so both setting and getting by name
    // answer 0.
    MSGS_MdmEnumName notEnum { &provider, L"number", L"one" };
    EXPECT_EQ(Send(MDM_OBJ_SET_ENUM_NAME, &notEnum), 0);
    EXPECT_EQ(Send(MDM_OBJ_GET_ENUM_NAME, &notEnum), 0);
}

TEST_F(MetadataTest, WithoutAFlagBlockTheSixClientStringsAreEmptyAndCanBeSet)
{
    // The ids of the six strings are consecutive, which the loops here and below rely on.
    for (unsigned int id = SVC_CLIENT_INFO1; id <= SVC_CLIENT_INFO6; ++id) {
        auto* s = reinterpret_cast<IStr*>(Send(id, nullptr));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(StrText(s), L"");
    }
    Ref<IStr> t1(MakeStr(L"one")), t2(MakeStr(L"two")), t3(MakeStr(L"three")), t4(MakeStr(L"four")),
        t5(MakeStr(L"five")), t6(MakeStr(L"six"));
    // The record takes the sixth string between the third and the fourth, so the arguments are out
    // of order on purpose.
    MSGS_SvcSetClientInfo rec { 0, t1.get(), t2.get(), t3.get(), t6.get(), t4.get(), t5.get() };
    EXPECT_EQ(Send(SVC_SET_CLIENT_INFO, &rec), 0);
    const wchar_t* expected[6] = { L"one", L"two", L"three", L"four", L"five", L"six" };
    // Setting answers 0 even when it works, so reading the strings back is the real check.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(StrText(reinterpret_cast<IStr*>(Send(SVC_CLIENT_INFO1 + i, nullptr))), expected[i]);
}

TEST_F(MetadataTest, TheClientStringsComeFromTheScrambledFlagBlockWhichStaysAsItWas)
{
    // Six texts in the order 1, 2, 3, 6, 4, 5.
    wchar_t block[MDM_FLAG_DATA_SIZE] = {};
    const wchar_t plain[] = L"Ann\0Bob\0Co\0Six\0Four\0Five";
    std::memcpy(block, plain, sizeof plain);
    // The whole block is scrambled, including the zeros after the last text.
    ScrambleFlagData(block, MDM_FLAG_DATA_SIZE);
    wchar_t stored[MDM_FLAG_DATA_SIZE];
    std::memcpy(stored, block, sizeof block);
    // Makes sure the scrambling changed the bytes; otherwise a manager that read the block as it
    // stands would pass as well.
    EXPECT_NE(std::memcmp(block, plain, sizeof plain), 0);

    // The manager from SetUp was made without a flag block. It is released before the slot is
    // filled and a new one made, because the block is read at creation.
    mdm.reset();
    SetSlot(GP_METADATA_FLAGS, block);
    mdm.reset(MakeMetadataMgr());
    // "Six" is stored fourth but comes back as the sixth string.
    const wchar_t* expected[6] = { L"Ann", L"Bob", L"Co", L"Four", L"Five", L"Six" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(StrText(reinterpret_cast<IStr*>(Send(SVC_CLIENT_INFO1 + i, nullptr))), expected[i]);
    // The block belongs to the test and has to stay scrambled, so the manager may not decode it in
    // place.
    EXPECT_EQ(std::memcmp(block, stored, sizeof block), 0);

    // A block that begins with "." holds nothing.
    block[0] = L'.';
    // Released in a step of its own: the argument of reset is evaluated first, so the new manager
    // would otherwise take the slot before the old one's release clears it.
    mdm.reset();
    mdm.reset(MakeMetadataMgr());
    EXPECT_EQ(StrText(reinterpret_cast<IStr*>(Send(SVC_CLIENT_INFO1, nullptr))), L"");
}

} // namespace
