/*
 * Keeps exported objects in a table by generated path, with a second index from object address to
 * path. Add fills both, and the lookups go through one or the other. Removal ends in Erase, which
 * keeps the two indexes in step and moves the entry into a list for the caller. A control on a
 * live form is the exception: Release only marks it, and it leaves the table later.
 */
#include "bus/ExportedObjects.h"

#include <algorithm>
#include <stdexcept>

#include "bus/BusNames.h"

namespace bus {

namespace {

// A path segment from a class name: letters, digits and underscores only.
std::string Segment(const std::string& name) {
  // D-Bus path elements allow just these ASCII characters and may not be empty: "My.Class" becomes
  // "My_Class" and "" becomes "Object".
  std::string segment;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    segment += plain ? c : '_';
  }
  return segment.empty() ? std::string("Object") : segment;
}

}  // namespace

ExportedObjects::ExportedObjects(std::size_t limit) : limit_(limit) {}

void ExportedObjects::RequireRoom() const {
  if (byPath_.size() >= limit_) {
    throw std::length_error("the server holds " + std::to_string(limit_) +
                            " live objects, its limit; release some first");
  }
}

const ExportedObject& ExportedObjects::Add(automation::ObjectRef object, ExportKind kind, std::string owner, bool keep,
                                           std::string formPath) {
  // Comes first, so a full table throws before a number is used up or an index changed.
  RequireRoom();
  ExportedObject entry;
  // The counter only grows, so a path is not handed out twice: once number 7 is erased, the next
  // object still gets a higher one.
  entry.path = std::string(kRootPath) + "/" + Segment(object->Interface().className) + "/" + std::to_string(next_++);
  entry.object = std::move(object);
  entry.owner = std::move(owner);
  entry.keep = keep;
  entry.kind = kind;
  entry.formPath = std::move(formPath);
  // An object added a second time has two entries, and this index then names the later one.
  byObject_[entry.object.get()] = entry.path;
  // The key is a copy because the entry holding the same string is moved in the call below. Map
  // nodes stay in place, so the returned reference holds until this entry is erased.
  const std::string path = entry.path;
  return byPath_.emplace(path, std::move(entry)).first->second;
}

const ExportedObject* ExportedObjects::Find(std::string_view path) const {
  auto it = byPath_.find(path);
  if (it == byPath_.end() || it->second.released) return nullptr;
  return &it->second;
}

const ExportedObject* ExportedObjects::FindObject(const automation::Object* object) const {
  auto it = byObject_.find(object);
  return it == byObject_.end() ? nullptr : Find(it->second);
}

const ExportedObject* ExportedObjects::EntryOf(const automation::Object* object) const {
  auto it = byObject_.find(object);
  if (it == byObject_.end()) return nullptr;
  auto entry = byPath_.find(it->second);
  return entry == byPath_.end() ? nullptr : &entry->second;
}

bool ExportedObjects::WasReleased(const automation::Object* object) const {
  auto it = released_.find(object);
  // An object that has gone may have left its address to a new one.
  return it != released_.end() && it->second.lock().get() == object;
}

bool ExportedObjects::VisibleTo(const ExportedObject& entry, std::string_view caller) {
  return entry.keep || entry.owner == caller;
}

std::vector<const ExportedObject*> ExportedObjects::VisibleList(std::string_view caller) const {
  std::vector<const ExportedObject*> list;
  for (const auto& [path, entry] : byPath_) {
    if (!entry.released && VisibleTo(entry, caller)) list.push_back(&entry);
  }
  return list;
}

std::vector<std::string> ExportedObjects::ChildNodes(std::string_view path, std::string_view caller) const {
  std::string prefix(path);
  // The closing slash keeps "/a/C3" from matching "/a/C3D/1". For "/a", the paths "/a/C3D/1" and
  // "/a/C3D/4" yield a single "C3D".
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<std::string> children;
  for (const ExportedObject* entry : VisibleList(caller)) {
    if (entry->path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = entry->path.substr(prefix.size());
    std::string child = rest.substr(0, rest.find('/'));
    if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(std::move(child));
  }
  return children;
}

void ExportedObjects::Erase(const std::string& path, std::vector<ExportedObject>& out) {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return;
  auto byObject = byObject_.find(it->second.object.get());
  // The index may name a later path of the same object; that link must survive the loss of this
  // one.
  if (byObject != byObject_.end() && byObject->second == path) byObject_.erase(byObject);
  // Must run before the entry is moved out, while it still holds the object. The stored reference
  // is weak, so it does not prolong the object's life.
  if (it->second.kind != ExportKind::Returned) released_[it->second.object.get()] = it->second.object;
  out.push_back(std::move(it->second));
  // The path argument may be this entry's own key, as in ReleaseAll, so it must not be read after
  // this line.
  byPath_.erase(it);
}

void ExportedObjects::ForgetGone() {
  for (auto it = released_.begin(); it != released_.end();) {
    it = it->second.expired() ? released_.erase(it) : std::next(it);
  }
}

std::vector<ExportedObject> ExportedObjects::Release(std::string_view path) {
  ForgetGone();
  std::vector<ExportedObject> out;
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return out;
  ExportedObject& entry = it->second;
  if (entry.kind == ExportKind::Control && Find(entry.formPath)) {
    // The form still holds the control: it leaves the bus but stays counted,
    // and keeps its path, so a reference to it handed out later (by a kept
    // object's getter, to any connection) names no usable object.
    entry.released = true;
    return out;
  }
  const std::string own(path);
  if (entry.kind == ExportKind::HostedForm) {
    // Paths are collected first because Erase changes the map being walked. Controls already
    // marked released are included, and the controls precede their form in the result.
    std::vector<std::string> controls;
    for (const auto& [controlPath, control] : byPath_) {
      if (control.formPath == own) controls.push_back(controlPath);
    }
    for (const std::string& control : controls) Erase(control, out);
  }
  Erase(own, out);
  return out;
}

std::vector<ExportedObject> ExportedObjects::ReleaseOwnedBy(std::string_view owner) {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : byPath_) {
    if (!entry.keep && entry.owner == owner) paths.push_back(path);
  }
  std::vector<ExportedObject> out;
  // Releasing a form may take out controls still on this list; for a path already gone Release
  // returns nothing. A control reached before its live form is first only marked, then erased
  // along with the form.
  for (const std::string& path : paths) {
    for (ExportedObject& gone : Release(path)) out.push_back(std::move(gone));
  }
  // A control released earlier whose form has now gone leaves the count too.
  std::vector<std::string> orphans;
  for (const auto& [path, entry] : byPath_) {
    if (entry.released && !byPath_.count(entry.formPath)) orphans.push_back(path);
  }
  for (const std::string& path : orphans) Erase(path, out);
  return out;
}

std::vector<ExportedObject> ExportedObjects::ReleaseAll() {
  std::vector<ExportedObject> out;
  while (!byPath_.empty()) Erase(byPath_.begin()->first, out);
  return out;
}

}  // namespace bus
