// Feeds arbitrary files to the user profile reader and asks it for values
// with buffers of every small size: an answer is within its buffer, ends
// with a zero byte, and counts that byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string file = fuzz::Scratch() + "/user.ini";
  static const bool set = setenv("OS2_USER_PROFILE", file.c_str(), 1) == 0 && setenv("LC_ALL", "C", 1) == 0;
  if (!set || size > 64 * 1024)
    return 0;
  if (!support::WriteFile(file, std::string(reinterpret_cast<const char*>(data), size)))
    std::abort();

  const char* apps[] = {"PM_National", "pm_national", "PM_Colors", ""};
  const char* keys[] = {"iCountry", "iDate", "sDate", "sThousand", "iTime", "s1159", "sDecimal", ""};
  for (const char* app : apps)
    for (const char* key : keys)
      for (ULONG room : {0u, 1u, 2u, 5u, 64u}) {
        char* buffer = static_cast<char*>(std::malloc(room + 1));
        buffer[room] = 'G';
        ULONG n = PrfQueryProfileString(HINI_USERPROFILE, app, key, "dflt", buffer, room);
        if (n > room || (n > 0 && buffer[n - 1] != '\0') || buffer[room] != 'G')
          std::abort();
        std::free(buffer);
      }
  return 0;
}
