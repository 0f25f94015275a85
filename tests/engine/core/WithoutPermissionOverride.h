#pragma once
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

// Runs `body` on a thread that cannot bypass file permissions, like a player's process; root (as
// in many containers) would otherwise read and write anything whatever its mode.
inline void withoutPermissionOverride(const std::function<void()>& body) {
  std::thread([&] {
    if (geteuid() == 0) {
      __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct caps[2] = {};
      ASSERT_EQ(syscall(SYS_capget, &header, caps), 0);
      caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
      ASSERT_EQ(syscall(SYS_capset, &header, caps), 0);  // this thread only
    }
    body();
  }).join();
}
