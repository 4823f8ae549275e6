#pragma once
// The creatable classes this server publishes: each by its class name (as a
// program identifier "Tarnwick.<class>") and class identifier, with its type
// information and a factory. Clients (in process, and later over the bus)
// create objects here and reach their members through GetIDsOfNames/Invoke.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/InterfaceInfo.h"
#include "automation/Object.h"

namespace automation {

struct ClassEntry {
  std::string progId;  // "Tarnwick.CLCD"
  const InterfaceInfo* info;
  std::function<ObjectRef()> create;
};

class ClassRegistry {
 public:
  static ClassRegistry& Instance();

  // Registering a class again replaces its entry.
  void Register(const InterfaceInfo& info, std::function<ObjectRef()> create);
  // By program identifier, class name or class identifier (case-insensitive);
  // nullptr when unknown.
  const ClassEntry* Find(std::string_view name) const;
  // Raises 429 ("Cannot create object") for an unknown name.
  ObjectRef CreateObject(std::string_view name) const;
  const std::vector<ClassEntry>& Classes() const { return classes_; }

 private:
  std::vector<ClassEntry> classes_;
};

}  // namespace automation
