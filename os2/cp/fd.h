// Descriptors: their one owner, and writing a whole buffer to one.
#ifndef OS2_CP_FD_H
#define OS2_CP_FD_H

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace os2 {

// The one owner of a descriptor.
class UniqueFd
{
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept
  {
    if (this != &o)
      reset(o.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  [[nodiscard]] int get() const { return fd; }
  [[nodiscard]] bool valid() const { return fd >= 0; }
  int release()
  {
    int f = fd;
    fd = -1;
    return f;
  }
  void reset(int f = -1)
  {
    if (fd >= 0)
      (void)::close(fd);
    fd = f;
  }
  // Closes and reports close's own result (0 or an errno value).
  [[nodiscard]] int close()
  {
    int f = release();
    if (f < 0)
      return 0;
    return ::close(f) == 0 ? 0 : errno;
  }

private:
  int fd = -1;
};

// Writes every byte, going on after interruptions and short writes. False
// with errno set when a write fails (EIO when one wrote nothing). It calls
// only write(), so a child may use it between fork and exec.
[[nodiscard]] bool WriteAll(int fd, const void* data, size_t size);
[[nodiscard]] inline bool WriteAll(int fd, std::string_view text)
{
  return WriteAll(fd, text.data(), text.size());
}

}  // namespace os2

#endif
