#pragma once
// The objects the server has handed out, each under its own object path:
// who created it (a connection's unique bus name), whether it outlives that
// connection (`keep`), and what it is. A connection sees the objects it
// created and every kept object. The table holds at most a fixed number of
// objects; a released control stays counted while its form lives, since the
// form still holds it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/Object.h"

namespace bus {

enum class ExportKind { Class, HostedForm, Control, Returned };

struct ExportedObject {
  std::string path;
  automation::ObjectRef object;
  std::string owner;
  bool keep = false;
  ExportKind kind = ExportKind::Class;
  std::string formPath;  // a control's form
  bool released = false;
};

class ExportedObjects {
 public:
  explicit ExportedObjects(std::size_t limit);

  // Raises std::length_error when the table is full.
  void RequireRoom() const;
  const ExportedObject& Add(automation::ObjectRef object, ExportKind kind, std::string owner, bool keep,
                            std::string formPath = {});
  // nullptr for an unknown or released path.
  const ExportedObject* Find(std::string_view path) const;
  const ExportedObject* FindObject(const automation::Object* object) const;
  // The entry of an object in the table, a released control too; nullptr if none.
  const ExportedObject* EntryOf(const automation::Object* object) const;
  // True for an object a connection made (not one only handed out) that has
  // left the table and still lives, held by some other object.
  bool WasReleased(const automation::Object* object) const;
  static bool VisibleTo(const ExportedObject& entry, std::string_view caller);
  std::vector<const ExportedObject*> VisibleList(std::string_view caller) const;
  // The next path segments below `path` that lead to objects the caller sees.
  std::vector<std::string> ChildNodes(std::string_view path, std::string_view caller) const;

  // Each takes objects out of the table and hands them back, so the caller
  // lets go of them (and runs their clean-up) after the table is consistent.
  std::vector<ExportedObject> Release(std::string_view path);
  std::vector<ExportedObject> ReleaseOwnedBy(std::string_view owner);
  std::vector<ExportedObject> ReleaseAll();

  std::size_t Count() const { return byPath_.size(); }
  std::size_t Limit() const { return limit_; }

 private:
  void Erase(const std::string& path, std::vector<ExportedObject>& out);
  // Drops the released objects that have gone since.
  void ForgetGone();

  std::size_t limit_;
  std::uint64_t next_ = 1;
  std::map<std::string, ExportedObject, std::less<>> byPath_;
  std::unordered_map<const automation::Object*, std::string> byObject_;
  std::unordered_map<const automation::Object*, std::weak_ptr<automation::Object>> released_;
};

}  // namespace bus
