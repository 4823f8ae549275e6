#pragma once
// The running program's own file, as the kernel knows it.
#include <string>

namespace platform {

// The absolute path of the program's executable with every link resolved
// (a program started through a link finds the files installed beside the
// real one); empty when it cannot be read.
std::string ProgramFile();

}  // namespace platform
