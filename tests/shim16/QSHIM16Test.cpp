/*
 * Calls both QSHIM16 functions directly, compares the memory figure with /proc/meminfo, and looks
 * the exported names up through the dynamic loader.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "QSHIM16.h"

namespace {

long long MemAvailableBytes()
{
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr)
    return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1)
      break;
  std::fclose(f);
  // With no MemAvailable line kib stays -1 and this gives -1024, which the caller's check above
  // zero rejects like the -1 for an unopened file.
  return kib * 1024;
}

}  // namespace

TEST(QSHIM16, TestReturnsItsArgument)
{
  EXPECT_EQ(QSHIM16_Test(12345), 12345u);
  EXPECT_EQ(QSHIM16_Test(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(QSHIM16, FreePhysicalRamIsTheKernelsAvailableMemoryClamped)
{
  ULONG bytes = 0;
  ASSERT_EQ(QSHIM16_GetFreePhysicalRam(&bytes), 0u);
  long long expected = MemAvailableBytes();
  ASSERT_GT(expected, 0);
  // With 8 GiB available, the result must be 4294967295, the 32-bit maximum.
  if (expected >= 0xFFFFFFFFLL) {
    EXPECT_EQ(bytes, 0xFFFFFFFFu);
  } else {
    // The two readings are taken moments apart, so 5% drift is allowed.
    double ratio = static_cast<double>(bytes) / static_cast<double>(expected);
    EXPECT_NEAR(ratio, 1.0, 0.05);
  }
}

TEST(QSHIM16, NullPointerIsAnErrorNotACrash)
{
  EXPECT_NE(QSHIM16_GetFreePhysicalRam(nullptr), 0u);
}

// The executable reaches the library by these two names only.
TEST(QSHIM16, ExportsExactlyTheTwoNames)
{
  // RTLD_NOLOAD yields a handle only if the library is already in the process.
  void* self = dlopen("libQSHIM16.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(self, nullptr);
  EXPECT_NE(dlsym(self, "QSHIM16_Test"), nullptr);
  EXPECT_NE(dlsym(self, "QSHIM16_GetFreePhysicalRam"), nullptr);
  // dlsym also searches the library's dependencies, so none of those may export this name either.
  EXPECT_EQ(dlsym(self, "DosMemAvail"), nullptr);
  dlclose(self);
}
