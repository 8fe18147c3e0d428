/*
 * Checks ComPtr's reference counting, its querying and ComInitializer's balancing of COM
 * initialisation. ComPtr is driven against a stack FakeEnumerator whose References count the tests
 * read. That count starts at one for the object's own reference, so a test that ends at 1 has
 * given back everything it took. The ComInitializer tests each run on a new thread, so the COM
 * state they start from and check at the end belongs to that thread alone.
 */
#include "core/ComPtr.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <thread>
#include <utility>

#include "FakeComObject.h"

namespace {

// An object that offers IEnumIDList and nothing else.
class FakeEnumerator final : public FakeComObject<IEnumIDList> {
public:
    HRESULT STDMETHODCALLTYPE Next(ULONG, LPITEMIDLIST*, ULONG*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }
};

TEST(ComPtrTest, CopiesAddAReferenceAndMovesTransferIt) {
    FakeEnumerator object;
    {
        ComPtr<IEnumIDList> first = ComPtr<IEnumIDList>::CopyFrom(&object);
        // CopyFrom adds a reference: the object's own 1 plus this pointer's makes 2.
        EXPECT_EQ(object.References(), 2u);
        ComPtr<IEnumIDList> second = first;
        EXPECT_EQ(object.References(), 3u);
        // A move transfers the reference: first is left empty and the count stays at 3.
        ComPtr<IEnumIDList> third = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(object.References(), 3u);
        // Self-assignment must keep the count at 3; only clearing third then brings it down to 2.
        second = second;
        third = nullptr;
        EXPECT_EQ(object.References(), 2u);
        // Detach gives the reference to raw without releasing it, and Attach takes it over without
        // adding one. Leaving the scope then releases only attached, giving 1.
        IEnumIDList* raw = second.Detach();
        EXPECT_EQ(object.References(), 2u);
        ComPtr<IEnumIDList> attached = ComPtr<IEnumIDList>::Attach(raw);
        EXPECT_EQ(attached.Get(), &object);
    }
    EXPECT_EQ(object.References(), 1u);
}

TEST(ComPtrTest, PutReleasesWhatWasHeld) {
    FakeEnumerator held;
    FakeEnumerator returned;
    ComPtr<IEnumIDList> pointer = ComPtr<IEnumIDList>::CopyFrom(&held);
    // Put releases what was held (back to 1) and hands out a cleared slot for a call that writes a
    // new owned pointer.
    IEnumIDList** slot = pointer.Put();
    EXPECT_EQ(held.References(), 1u);
    EXPECT_EQ(*slot, nullptr);
    // This AddRef is the reference an out-parameter hands over; Reset must release it, returning
    // the count to the object's own 1.
    returned.AddRef();
    *slot = &returned;
    pointer.Reset();
    EXPECT_EQ(returned.References(), 1u);
}

TEST(ComPtrTest, QueryRaisesAndTryQueryGivesNothingForAMissingInterface) {
    FakeEnumerator object;
    const ComPtr<IEnumIDList> enumerator = ComPtr<IEnumIDList>::CopyFrom(&object);
    {
        // The IUnknown pointer is released at the end of the block, so afterwards only
        // enumerator's reference remains beside the object's own: 2.
        const ComPtr<IUnknown> unknown = enumerator.Query<IUnknown>();
        EXPECT_EQ(unknown.Get(), static_cast<IUnknown*>(&object));
        EXPECT_FALSE(enumerator.TryQuery<IShellFolder>());
        try {
            enumerator.Query<IShellFolder>();
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& error) {
            EXPECT_EQ(error.Result(), E_NOINTERFACE);
            EXPECT_FALSE(error.Message().empty());
        }
        // On an empty ComPtr, TryQuery gives an empty pointer while Query raises ComError.
        EXPECT_FALSE(ComPtr<IEnumIDList>().TryQuery<IUnknown>());
        EXPECT_THROW(ComPtr<IEnumIDList>().Query<IUnknown>(), ComError);
    }
    EXPECT_EQ(object.References(), 2u);
}

// Runs `body` on a thread of its own, whose COM state starts clean.
template <typename Body>
void OnFreshThread(Body body) {
    // Joining at once keeps each test sequential while the body runs with no COM initialisation
    // carried over from the test thread.
    std::thread(body).join();
}

TEST(ComInitializerTest, NestedGuardsAreBalanced) {
    OnFreshThread([] {
        {
            // On the new thread the first initialisation gives S_OK; the nested Ole one must also
            // succeed, and both destructors undo their own calls.
            const ComInitializer outer = ComInitializer::Apartment();
            EXPECT_EQ(outer.Result(), S_OK);
            const ComInitializer inner = ComInitializer::Ole();
            EXPECT_TRUE(inner.Succeeded());
        }
        // Both undone: a new initialisation is the first again.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    });
}

TEST(ComInitializerTest, OtherApartmentIsLeftAlone) {
    OnFreshThread([] {
        // The thread joins the multithreaded apartment first, so both guards below ask for a
        // conflicting mode.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            const ComInitializer apartment = ComInitializer::Apartment();
            // RPC_E_CHANGED_MODE is a failure, so this guard must not call CoUninitialize for it.
            EXPECT_EQ(apartment.Result(), RPC_E_CHANGED_MODE);
            EXPECT_FALSE(apartment.Succeeded());
            const ComInitializer ole = ComInitializer::Ole();
            EXPECT_FALSE(ole.Succeeded());
        }
        // Still in the thread's own apartment: this is a nested call.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        CoUninitialize();
        CoUninitialize();
    });
}

}  // namespace
