#pragma once
// Builds an InterfaceInfo for class T from typed accessors, so member tables
// read as one line per member. A derived class starts from its base's table.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "automation/InterfaceInfo.h"
#include "automation/Object.h"

namespace automation {

template <typename T>
class InterfaceBuilder {
 public:
  explicit InterfaceBuilder(InterfaceInfo start = {}) : info_(std::move(start)) {}

  InterfaceBuilder& Names(std::string interfaceName, std::string className, std::string iid = {},
                          std::string clsid = {}, std::string description = {}) {
    info_.name = std::move(interfaceName);
    info_.className = std::move(className);
    info_.iid = std::move(iid);
    info_.clsid = std::move(clsid);
    info_.description = std::move(description);
    return *this;
  }

  // The accessors are taken as they come, not as std::function: a member's
  // call then holds a captureless lambda in place, with no heap block each.
  template <typename Getter>
  InterfaceBuilder& Get(std::string name, VariantType type, Getter get, DispId id = 0, std::string help = {}) {
    info_.members.push_back({std::move(name), MemberKind::PropertyGet, id, type, {}, std::move(help),
                             [get](Object& self, std::span<Variant>) { return get(Cast(self)); }});
    return *this;
  }

  template <typename Letter>
  InterfaceBuilder& Let(std::string name, VariantType type, Letter let, DispId id = 0, std::string help = {}) {
    info_.members.push_back({std::move(name), MemberKind::PropertyLet, id, type, {}, std::move(help),
                             [let](Object& self, std::span<Variant> args) {
                               let(Cast(self), args.back());
                               return Variant();
                             }});
    return *this;
  }

  template <typename Setter>
  InterfaceBuilder& SetRef(std::string name, Setter set, DispId id = 0, std::string help = {}) {
    info_.members.push_back({std::move(name), MemberKind::PropertySet, id, VariantType::Object, {},
                             std::move(help), [set](Object& self, std::span<Variant> args) {
                               set(Cast(self), args.back());
                               return Variant();
                             }});
    return *this;
  }

  // A get and a let of one property, in that slot order.
  template <typename Getter, typename Letter>
  InterfaceBuilder& Property(std::string name, VariantType type, Getter get, Letter let, DispId id = 0,
                             std::string help = {}) {
    Get(name, type, std::move(get), id, help);
    return Let(std::move(name), type, std::move(let), id, std::move(help));
  }

  template <typename Caller>
  InterfaceBuilder& Method(std::string name, std::vector<Parameter> parameters, Caller call, DispId id = 0,
                           std::string help = {}) {
    info_.members.push_back({std::move(name), MemberKind::Method, id, VariantType::Empty, std::move(parameters),
                             std::move(help),
                             [call](Object& self, std::span<Variant> args) { return call(Cast(self), args); }});
    return *this;
  }

  // The result type of the method added last (Empty: it returns nothing).
  InterfaceBuilder& Returns(VariantType type) {
    info_.members.back().type = type;
    return *this;
  }

  // Members given no DISPID (the platform's own controls) get one per name,
  // counting from 1 in slot order, so dispatch by DISPID reaches each of them.
  InterfaceInfo Build() {
    DispId next = 1;
    for (std::size_t i = 0; i < info_.members.size(); ++i) {
      MemberInfo& member = info_.members[i];
      if (member.dispId != 0) continue;
      for (std::size_t j = 0; j < i; ++j) {
        if (NamesEqual(info_.members[j].name, member.name)) member.dispId = info_.members[j].dispId;
      }
      if (member.dispId == 0) member.dispId = next++;
    }
    return std::move(info_);
  }

 private:
  static T& Cast(Object& self) { return dynamic_cast<T&>(self); }
  InterfaceInfo info_;
};

}  // namespace automation
