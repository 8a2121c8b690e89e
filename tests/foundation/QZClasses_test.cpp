/*
 * Checks a list of bound object methods, the comparison of such methods, and a component that
 * passes notifications on to a callback. The list keeps entries in the order they were added and
 * identifies them by object and function together, so equality of methods decides what counts as a
 * duplicate, what IndexOf finds and what Remove takes out.
 */
#include "accessibility/QZClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelt;

namespace {

class THandler : public rtl::TObject {
public:
    // Adds 1 where Other adds 100, so the final sum tells which methods ran and how often.
    void Handle(int& value, bool& handled) {
        value += 1;
        handled = Handles;
    }
    void Other(int& value, bool&) { value += 100; }
    bool Handles = false;
};

using TEvent = TMethod<void(int&, bool&)>;

TEST(MethodList, ListsEachMethodOnceAndCallsIt) {
    TQZMethodList<void(int&, bool&)> list;
    THandler a, b;
    list.Add(TEvent(&a, &THandler::Handle));
    list.Add(TEvent(&a, &THandler::Handle));
    list.Add(TEvent(&a, &THandler::Other));
    list.Add(TEvent(&b, &THandler::Handle));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(TEvent(&b, &THandler::Handle)), 2);
    EXPECT_EQ(list.IndexOf(TEvent(&b, &THandler::Other)), -1);
    int value = 0;
    bool handled = false;
    for (int i = 0; i < list.Count(); ++i) list.Methods(i)(value, handled);
    // The calls add 1, 100 and 1; had the duplicate been listed, the sum would be 103.
    EXPECT_EQ(value, 102);
    EXPECT_EQ(list.Methods(0).Data(), &a);
    list.Remove(TEvent(&a, &THandler::Other));
    list.Remove(TEvent(&b, &THandler::Other));  // not listed: ignored
    EXPECT_EQ(list.Count(), 2);
    list.Delete(0);
    // Deleting entry 0 moves b's method from index 1 down to 0.
    EXPECT_EQ(list.IndexOf(TEvent(&b, &THandler::Handle)), 0);
    EXPECT_THROW(list.Delete(5), rtl::EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(MethodList, AMethodWithoutObjectOrCodeIsNeverListed) {
    TQZMethodList<void(int&, bool&)> list;
    for (int i = 0; i < 3; ++i)
        list.Add(TEvent(static_cast<THandler*>(nullptr), &THandler::Handle));
    list.Add(TEvent());
    EXPECT_EQ(list.Count(), 0);  // it could never be found or removed again
    EXPECT_EQ(list.IndexOf(TEvent()), -1);
}

TEST(Method, ComparesByObjectAndFunction) {
    THandler a, b;
    EXPECT_TRUE(TEvent(&a, &THandler::Handle) == TEvent(&a, &THandler::Handle));
    EXPECT_FALSE(TEvent(&a, &THandler::Handle) == TEvent(&b, &THandler::Handle));
    EXPECT_FALSE(TEvent(&a, &THandler::Handle) == TEvent(&a, &THandler::Other));
    EXPECT_TRUE(TEvent() == TEvent());
    EXPECT_FALSE(TEvent().HasCode());
}

TEST(NotificationEventComponent, TellsTheEventOfEveryNotification) {
    rtl::TComponent owner(nullptr);
    std::vector<std::pair<rtl::TComponent*, rtl::TOperation>> seen;
    auto* watcher = TQZNotificationEventComponent::NotifyCreate(
        &owner, [&](rtl::TComponent* c, rtl::TOperation op) { seen.emplace_back(c, op); });
    auto* sibling = rtl::Create<rtl::TComponent>(&owner);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, sibling);
    EXPECT_EQ(seen.back().second, rtl::opInsert);
    {
        auto outside = rtl::CreateUnique<rtl::TComponent>(nullptr);
        // The component has no owner in common with watcher, so this request is what links the
        // two.
        outside->FreeNotification(watcher);
        // Cleared after linking and before the block ends, so the one entry left is the removal
        // sent when outside is destroyed.
        seen.clear();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, rtl::opRemove);
    watcher->SetOnNotifyEvent(nullptr);
    rtl::Create<rtl::TComponent>(&owner);  // without an event, only the usual handling
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
