// An environment variable set or removed for one scope, restored after.
#ifndef TESTS_SUPPORT_SCOPEDENV_H
#define TESTS_SUPPORT_SCOPEDENV_H

#include <cstdlib>
#include <optional>
#include <string>

namespace support {

class ScopedEnv
{
  std::string name;
  std::optional<std::string> old;

public:
  // A null value removes the variable.
  ScopedEnv(const char* name, const char* value) : name(name)
  {
    if (const char* v = std::getenv(name))
      old = v;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (old)
      setenv(name.c_str(), old->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
};

}  // namespace support

#endif
