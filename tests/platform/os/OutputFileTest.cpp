// An output to a pipe under a bounded patience, as the automation server
// writes pictures: a pipe nobody reads, a reader that takes nothing and a
// reader that goes away each fail the write, in time, and leave the process
// and the pipe as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/os/OutputFile.h"

namespace {

using namespace std::chrono_literals;
using platform::OutputFile;

class PatientOutput : public testing::Test {
 protected:
  PatientOutput() {
    std::string pattern = testing::TempDir() + "output.XXXXXX";
    folder_ = mkdtemp(pattern.data());
    fifo_ = folder_ + "/pipe";
    mkfifo(fifo_.c_str(), 0600);
    OutputFile::Patience(100ms);
  }
  ~PatientOutput() override {
    OutputFile::Patience(std::nullopt);
    unlink(fifo_.c_str());
    rmdir(folder_.c_str());
  }
  bool StillAFifo() const {
    struct stat info {};
    return lstat(fifo_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  }

  std::string folder_, fifo_;
};

TEST_F(PatientOutput, APipeNobodyReadsIsGivenUp) {
  const auto start = std::chrono::steady_clock::now();
  OutputFile out(fifo_);
  EXPECT_EQ(out.Status().error, ENXIO);
  EXPECT_EQ(out.Problem(), fifo_ + ": nobody is reading the pipe");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(StillAFifo());
}

TEST_F(PatientOutput, AReaderThatTakesNothingOrGoesAwayFailsTheWrite) {
  const std::string picture(4 << 20, 'x');  // far more than a pipe holds
  {
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OutputFile out(fifo_);
    ASSERT_TRUE(out.Status()) << out.Problem();
    EXPECT_TRUE(out.InPlace());
    EXPECT_EQ(out.Write(picture), ETIMEDOUT);
    EXPECT_EQ(out.Problem(), fifo_ + ": the reader takes no more bytes");
    close(reader);
  }
  {
    const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OutputFile out(fifo_);
    ASSERT_TRUE(out.Status()) << out.Problem();
    close(reader);
    // The process is not ended by SIGPIPE: the write reports it.
    EXPECT_EQ(out.Write(picture), EPIPE);
  }
  EXPECT_TRUE(StillAFifo());
}

}  // namespace
