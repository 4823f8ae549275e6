/*
 * Finds the module beside the running program, loads it and passes the table its entry function
 * returns to UseWidgetsPart; a step that fails fills `problem` and returns before anything is
 * registered.
 */
#include "platform/qt/WidgetsModule.h"

#include <dlfcn.h>

#include "platform/os/FileContents.h"
#include "platform/os/ProgramFile.h"
#include "platform/qt/WidgetsPart.h"

namespace platform {

bool LoadWidgetsModule(const std::string& file, std::string& problem) {
  const std::string program = ProgramFile();
  if (program.empty()) {
    problem = "cannot tell where the program's own file is, and so where " + file + " lies";
    return false;
  }
  // The slash makes dlopen take this path as it stands, without searching the library directories.
  const std::string path = DirectoryOf(program) + "/" + file;
  // Never unloaded: the application object it makes lives until the process ends.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (module == nullptr) {
    // Read once into `error`, since dlerror clears its message and a second call would return
    // null.
    const char* error = dlerror();
    problem = error != nullptr ? error : "cannot load " + path;
    return false;
  }
  using Entry = const WidgetsPart* (*)();
  const auto entry = reinterpret_cast<Entry>(dlsym(module, "TarnwickWidgetsPart"));
  const WidgetsPart* part = entry != nullptr ? entry() : nullptr;
  if (part == nullptr) {
    problem = path + " is not the program's Qt Widgets part";
    return false;
  }
  UseWidgetsPart(*part);
  return true;
}

}  // namespace platform
