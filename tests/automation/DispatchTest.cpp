/*
 * Exercises calling an object's members by name and by numeric id. Counter publishes a table that
 * pairs each member's name and kind with a lambda, and Get, Let, Set, Call and the free Invoke
 * function reach those lambdas with the arguments as a span of Variants. Failures come back as
 * run-time error numbers through ErrorOf.
 */
#include <gtest/gtest.h>

#include <memory>

#include "automation/AutomationError.h"
#include "automation/InterfaceInfo.h"
#include "automation/Object.h"
#include "tests/support/ErrorOf.h"

using namespace automation;

namespace {

// A small interface with one of each accessor kind and an optional argument.
class Counter : public Object {
 public:
  std::int16_t count = 0;
  ObjectRef partner;

  const InterfaceInfo& Interface() const override {
    // One table serves every Counter, so the lambdas capture nothing and work on the self they are
    // given.
    static const InterfaceInfo info{
        "_Counter", "Counter", "{00000000-0000-0000-0000-000000000001}", "{00000000-0000-0000-0000-000000000002}",
        "Test counter",
        {
            {"Add", MemberKind::Method, 0x60030000, VariantType::Empty,
             {{"nAmount", VariantType::Integer, false}, {"vTwice", VariantType::Empty, true}}, "Adds.",
             [](Object& self, std::span<Variant> args) {
               auto& counter = static_cast<Counter&>(self);
               // The presence of the second argument counts, not its value: passing false would
               // double the amount too.
               const int times = args.size() > 1 && !args[1].IsMissing() ? 2 : 1;
               counter.count = static_cast<std::int16_t>(counter.count + times * args[0].ToInteger());
               args[0] = Variant(counter.count);  // by reference
               return Variant();
             }},
            {"Count", MemberKind::PropertyLet, 0x68030001, VariantType::Integer, {}, "The count.",
             [](Object& self, std::span<Variant> args) {
               // The value being assigned is the last argument.
               static_cast<Counter&>(self).count = args.back().ToInteger();
               return Variant();
             }},
            {"Count", MemberKind::PropertyGet, 0x68030001, VariantType::Integer, {}, "The count.",
             [](Object& self, std::span<Variant>) { return Variant(static_cast<Counter&>(self).count); }},
            {"Partner", MemberKind::PropertySet, 0x68030002, VariantType::Object, {}, "",
             [](Object& self, std::span<Variant> args) {
               static_cast<Counter&>(self).partner = args.back().ToObject();
               return Variant();
             }},
        }};
    return info;
  }
};

using test_support::ErrorOf;

TEST(Dispatch, NamesAndDispIdsReachTheSameMembers) {
  auto counter = std::make_shared<Counter>();
  EXPECT_EQ(GetIDsOfNames(counter->Interface(), "count"), 0x68030001);
  EXPECT_EQ(GetIDsOfNames(counter->Interface(), "Nope"), std::nullopt);

  Variant value(std::int16_t{5});
  // Count's getter and setter share one id, and the kind passed here decides which of them runs.
  Invoke(*counter, 0x68030001, MemberKind::PropertyLet, std::span<Variant>(&value, 1));
  EXPECT_EQ(counter->Get("COUNT").ToInteger(), 5);

  // With count at 5, adding 3 once gives 8, which is also written back over the 3. The later call
  // adds 1 twice and ends at 10.
  std::vector<Variant> args{Variant(std::int16_t{3}), Variant::Missing()};
  Invoke(*counter, 0x60030000, MemberKind::Method, args);
  EXPECT_EQ(counter->count, 8);
  EXPECT_EQ(args[0].ToInteger(), 8) << "arguments travel by reference";

  counter->Call("Add", {Variant(std::int16_t{1}), Variant(true)});
  EXPECT_EQ(counter->count, 10);
}

TEST(Dispatch, MissingMembersAndArgumentsRaise) {
  auto counter = std::make_shared<Counter>();
  // 438 stands for a member that is absent or lacks the requested kind, 449 for a required
  // argument left out, and 13 for a value that cannot be converted.
  EXPECT_EQ(ErrorOf([&] { counter->Get("Colour"); }), 438);
  EXPECT_EQ(ErrorOf([&] { counter->Get("Partner"); }), 438) << "set-only member cannot be read";
  // Partner offers only PropertySet, so a Let does not fall back to it.
  EXPECT_EQ(ErrorOf([&] { counter->Let("Partner", Variant(1)); }), 438);
  EXPECT_EQ(ErrorOf([&] { Invoke(*counter, 0x1234, MemberKind::Method); }), 438);
  EXPECT_EQ(ErrorOf([&] { counter->Call("Add", {}); }), 449);
  EXPECT_EQ(ErrorOf([&] { counter->Let("Count", Variant("x")); }), 13);

  auto other = std::make_shared<Counter>();
  counter->Set("Partner", Variant(other));
  EXPECT_EQ(counter->partner, other);
}

}  // namespace
