#pragma once
// A test on a private bus with the automation server started on it; skipped,
// saying what is missing, where the bus cannot run.
#include <gtest/gtest.h>

#include "PrivateBus.h"

namespace bus_test {

class ServedBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.Missing().isEmpty()) GTEST_SKIP() << bus.Missing().toStdString();
    ASSERT_TRUE(bus.StartServer());
  }

  PrivateBus bus;
};

}  // namespace bus_test
