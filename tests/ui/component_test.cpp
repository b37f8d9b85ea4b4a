#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "velk/ui/component.h"

using velk::ui::Component;
using velk::ui::Operation;

namespace {

// Records its own destruction and every notification it hears.
struct Recorder : Component {
  Recorder(Component* owner, std::string tag, std::vector<std::string>* freed)
      : Component(owner), tag(std::move(tag)), freed(freed) {}
  ~Recorder() override {
    if (freed) freed->push_back(tag);
  }
  void Notification(Component* c, Operation op) override { heard.push_back({c, op}); }
  std::string tag;
  std::vector<std::string>* freed;
  std::vector<std::pair<Component*, Operation>> heard;
};

TEST(Component, OwnerFreesWhatItOwnsAndAFreedComponentLeavesItsOwner) {
  std::vector<std::string> freed;
  auto* root = new Recorder(nullptr, "root", &freed);
  auto* a = new Recorder(root, "a", &freed);
  new Recorder(a, "a.child", &freed);
  auto* b = new Recorder(root, "b", &freed);
  ASSERT_EQ(root->ComponentCount(), 2);

  delete a;  // takes its own child with it, and leaves root's list
  EXPECT_EQ(freed, (std::vector<std::string>{"a", "a.child"}));
  ASSERT_EQ(root->ComponentCount(), 1);
  EXPECT_EQ(root->Components(0), b);
  // The owner heard both arrivals and the departure of a.
  ASSERT_GE(root->heard.size(), 3u);
  EXPECT_EQ(root->heard.back().first, a);
  EXPECT_EQ(root->heard.back().second, Operation::Remove);

  delete root;
  EXPECT_EQ(freed, (std::vector<std::string>{"a", "a.child", "root", "b"}));
}

TEST(Component, FreeNotificationTellsWhicheverPartnerOutlivesTheOther) {
  auto* watcher = new Recorder(nullptr, "w", nullptr);
  auto* watched = new Recorder(nullptr, "x", nullptr);
  watcher->FreeNotification(watched);
  delete watched;
  ASSERT_EQ(watcher->heard.size(), 1u);
  EXPECT_EQ(watcher->heard[0].first, watched);
  EXPECT_EQ(watcher->heard[0].second, Operation::Remove);

  // The other way round: the partner that stays is told, and freeing it
  // later does not reach the one already gone.
  auto* other = new Recorder(nullptr, "y", nullptr);
  watcher->FreeNotification(other);
  delete watcher;
  ASSERT_EQ(other->heard.size(), 1u);
  delete other;

  // A pairing that was undone tells nothing.
  Recorder left(nullptr, "l", nullptr);
  auto* right = new Recorder(nullptr, "r", nullptr);
  left.FreeNotification(right);
  left.RemoveFreeNotification(right);
  delete right;
  EXPECT_TRUE(left.heard.empty());
}

TEST(Component, NamesAreUniqueAmongOneOwnersComponentsIgnoringCase) {
  Component owner(nullptr);
  auto* first = new Component(&owner);
  auto* second = new Component(&owner);
  first->SetName("Aviso");
  EXPECT_THROW(second->SetName("AVISO"), std::invalid_argument);
  EXPECT_TRUE(second->Name().empty());
  second->SetName("Aviso2");
  EXPECT_EQ(owner.FindComponent("aviso"), first);
  EXPECT_EQ(owner.FindComponent("AVISO2"), second);
  EXPECT_EQ(owner.FindComponent("Aviso3"), nullptr);
  // Another owner may use the same name; empty names may repeat.
  Component elsewhere(nullptr);
  auto* third = new Component(&elsewhere);
  EXPECT_NO_THROW(third->SetName("Aviso"));
  EXPECT_NO_THROW(first->SetName(""));
  EXPECT_NO_THROW(second->SetName(""));
}

}  // namespace
