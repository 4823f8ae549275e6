// make-man-page PROGRAM TEMPLATE OUTPUT: runs `PROGRAM --help` and fills the
// template's %SYNOPSIS%, %SUMMARY% and %OPTIONS% lines from what it prints.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "dist/tools/HelpToRoff.h"

namespace {

std::string HelpOf(const std::string& program) {
  const std::string command = "'" + program + "' --help";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string help;
  char buffer[4096];
  // fread may return less than a full buffer, so only the bytes actually read are appended; zero
  // ends the loop.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) help.append(buffer, n);
  // A non-zero exit status discards whatever was printed, so the caller's one test for empty help
  // covers a failed start, a failed run and a silent program.
  if (pclose(pipe) != 0) return {};
  return help;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make-man-page PROGRAM TEMPLATE OUTPUT\n";
    return 2;
  }
  const std::string help = HelpOf(argv[1]);
  if (help.empty()) {
    std::cerr << "make-man-page: '" << argv[1] << " --help' printed nothing or failed\n";
    return 1;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << "make-man-page: cannot read " << argv[2] << '\n';
    return 1;
  }
  const tools::ManSections sections = tools::HelpToRoff(help);
  std::ostringstream page;
  for (std::string line; std::getline(in, line);) {
    // A placeholder must be the whole line, without surrounding spaces, or it is copied as
    // ordinary text. The sections bring their own line ends, so none is added.
    if (line == "%SYNOPSIS%") {
      page << sections.synopsis;
    } else if (line == "%SUMMARY%") {
      page << sections.summary;
    } else if (line == "%OPTIONS%") {
      page << sections.options;
    } else {
      page << line << '\n';
    }
  }
  // The output is opened only once the page is complete, so the earlier failures leave an existing
  // file untouched.
  std::ofstream out(argv[3], std::ios::trunc);
  out << page.str();
  if (!out.flush()) {
    std::cerr << "make-man-page: cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
