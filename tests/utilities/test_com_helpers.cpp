/*
 * Exercises the string, GUID and object-creation helpers with small COM objects kept inside the
 * test. ThingFactory is entered in the class table under kTestClass, and CreateIUnknown then
 * reaches Thing through that entry. Both classes count their references, so the last test can tell
 * from the counts whether a reference was lost or kept. Strings from CreateOLEString are released
 * with CoTaskMemFree by the test that asked for them.
 */
#include "ComHelpers.h"
#include "V_GUID.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr V_GUID kTestClass(0x12345678, 0x9ABC, 0xDEF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);

class Thing : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override
    {
        const ULONG n = --refs;
        if (!n)
            delete this;
        return n;
    }
    // Starts at zero, so the reference QueryInterface takes in CreateInstance is the first one and
    // the caller's single Release deletes the object.
    std::atomic<ULONG> refs{0};
    virtual ~Thing() = default;
};

class ThingFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Counts without deleting, because the factory lives on the test's stack.
    ULONG Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* t = new Thing;
        const HRESULT hr = t->QueryInterface(iid, out);
        // A failed query took no reference, so the count is still 0; Release would wrap it around
        // instead of reaching zero, hence the direct delete.
        if (FAILED(hr))
            delete t;
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    std::atomic<ULONG> refs{1};
};

} // namespace

TEST(ComHelpers, OleStrings)
{
    OLECHAR* empty = CreateOLEString(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    CoTaskMemFree(empty);

    OLECHAR* text = CreateOLEString(QStringLiteral("Grand Piano \u00e9"));
    EXPECT_EQ(qstringFromOle(text), QStringLiteral("Grand Piano \u00e9"));
    OLECHAR* copy = CreateOLEString(text);
    EXPECT_EQ(qstringFromOle(copy), QStringLiteral("Grand Piano \u00e9"));
    CoTaskMemFree(text);
    CoTaskMemFree(copy);

    OLECHAR* fromNull = CreateOLEString(static_cast<const OLECHAR*>(nullptr));
    ASSERT_NE(fromNull, nullptr);
    EXPECT_EQ(fromNull[0], 0);
    CoTaskMemFree(fromNull);
}

TEST(ComHelpers, GuidValueIsAGuid)
{
    const QUuid u = kTestClass;
    EXPECT_EQ(u, QUuid("{12345678-9ABC-DEF0-0123-456789ABCDEF}"));
    EXPECT_EQ(kTestClass.toString(), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    V_GUID back(u);
    EXPECT_TRUE(IsEqualGUID(back, kTestClass));
    V_GUID assigned;
    assigned = static_cast<const GUID&>(kTestClass);
    EXPECT_EQ(assigned, kTestClass);
}

TEST(ComHelpers, CreateIUnknownThroughTheClassTable)
{
    ThingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kTestClass, &factory, &cookie), S_OK);
    IUnknown* obj = CreateIUnknown(IID_IUnknown, kTestClass);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Release(), 0u);
    // Must come before the factory leaves scope, as the table refers to it by address.
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CreateIUnknown(IID_IUnknown, kTestClass), nullptr);
    // Back at the initial 1: registering, creating and revoking gave back what they took.
    EXPECT_EQ(factory.refs, 1u);
}
