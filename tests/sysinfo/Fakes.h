/*
 * Replaces the platform's memory, system and registry sources with records that a test fills in.
 * Each constructor registers its object and each destructor registers null, so a fake must stay
 * alive while the probes run. Two of one kind must not overlap, as the first to be destroyed would
 * uninstall the other. Copying is deleted because the registered pointer names one particular
 * object.
 */
#pragma once
// Sources that hand the probes exact records, installed for one test.
#include "platform/os/MemoryStatus.h"
#include "platform/os/Registry.h"
#include "platform/os/SystemVersion.h"

namespace sysinfo_test {

class FakeMemory final : public platform::MemoryStatusSource {
 public:
  FakeMemory() { platform::SetMemoryStatusSource(this); }
  ~FakeMemory() override { platform::SetMemoryStatusSource(nullptr); }
  FakeMemory(const FakeMemory&) = delete;
  FakeMemory& operator=(const FakeMemory&) = delete;

  void Read(platform::MEMORYSTATUS& status) override {
    ++queries;
    // The record is handed out before the step is added, so the first reading is exactly what the
    // test set.
    status = record;
    record.dwAvailPhys += step;  // lets a test tell one reading from the next
  }

  platform::MEMORYSTATUS record{};
  platform::DWORDLONG step = 0;
  int queries = 0;
};

class FakeSystem final : public platform::SystemSource {
 public:
  FakeSystem() { platform::SetSystemSource(this); }
  ~FakeSystem() override { platform::SetSystemSource(nullptr); }
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  bool ReadVersion(platform::OSVERSIONINFOA& out) override {
    // The record is copied even when versionOk is false, so callers must go by the result.
    out = version;
    return versionOk;
  }
  void ReadSystemInfo(platform::SYSTEM_INFO& out) override { out = info; }

  platform::OSVERSIONINFOA version{};
  bool versionOk = true;
  platform::SYSTEM_INFO info{};
};

class FakeRegistry {
 public:
  FakeRegistry() { platform::SetRegistryStore(&store); }
  ~FakeRegistry() { platform::SetRegistryStore(nullptr); }
  FakeRegistry(const FakeRegistry&) = delete;
  FakeRegistry& operator=(const FakeRegistry&) = delete;

  platform::MemoryRegistryStore store;
};

}  // namespace sysinfo_test
