/*
 * Keeps one process-wide list of creatable classes, found by any of three names, and creates
 * objects through the factory stored with each.
 */
#include "automation/ClassRegistry.h"

#include "automation/AutomationError.h"

namespace automation {

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Register(const InterfaceInfo& info, std::function<ObjectRef()> create) {
  // Only the address of info is kept, so the table must outlive the registry's use of it.
  ClassEntry entry{std::string(kProductName) + "." + info.className, &info, std::move(create)};
  for (ClassEntry& existing : classes_) {
    if (NamesEqual(existing.progId, entry.progId)) {
      existing = std::move(entry);
      return;
    }
  }
  classes_.push_back(std::move(entry));
}

// The result points into classes_, so use it before the next Register, which may move the entries.
const ClassEntry* ClassRegistry::Find(std::string_view name) const {
  for (const ClassEntry& entry : classes_) {
    if (NamesEqual(entry.progId, name) || NamesEqual(entry.info->className, name) ||
        NamesEqual(entry.info->clsid, name)) {
      return &entry;
    }
  }
  return nullptr;
}

ObjectRef ClassRegistry::CreateObject(std::string_view name) const {
  const ClassEntry* entry = Find(name);
  if (!entry) throw AutomationError(429, kProductName, "Cannot create object");
  return entry->create();
}

}  // namespace automation
