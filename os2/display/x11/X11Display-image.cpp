// The picture of a surface that X reads: a shared memory segment where the
// server allows it, else a client-side image sent by requests.
#include "X11Display-impl.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace os2::display {

namespace x11 {

// Keeps a surface's picture as 32-bit pixels on our side and sends rectangles of it to a window.
// create uses a shared memory segment when asked to and the server accepts it, else a heap buffer
// wrapped in a client-side image; row gives access to the pixels and put sends them by the
// matching request. resize rebuilds through create, which begins with release, so it saves the old
// pixels first.
bool littleEndianHost()
{
  const uint32_t one = 1;
  unsigned char b;
  std::memcpy(&b, &one, 1);
  return b == 1;
}

bool Mirror::create(::Display* d, Visual* visual, bool shm, int w, int h)
{
  release();
  dpy = d;
  width = w;
  height = h;
  size_t bytes = size_t(w) * size_t(h) * 4;
  if (shm) {
    image = XShmCreateImage(d, visual, 24, ZPixmap, nullptr, &info, unsigned(w), unsigned(h));
    if (image != nullptr) {
      info.shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* at = info.shmid >= 0 ? ::shmat(info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
      if (at != reinterpret_cast<void*>(-1)) {
        info.shmaddr = static_cast<char*>(at);
        info.readOnly = False;
        image->data = info.shmaddr;
        // XShmAttach only queues its request, and a refusal comes back later as an X error.
        // Clearing lastXError and waiting in XSync lets recordXError note it before the test
        // below; on failure the heap image takes over.
        lastXError = 0;
        bool ok = XShmAttach(d, &info) != 0;
        XSync(d, False);
        // The segment goes away with its last attachment, even if we die.
        (void)::shmctl(info.shmid, IPC_RMID, nullptr);
        if (ok && lastXError == 0) {
          attached = true;
          shared = true;
          std::memset(info.shmaddr, 0, bytes);
          return true;
        }
        (void)::shmdt(info.shmaddr);
        info.shmaddr = nullptr;
      } else if (info.shmid >= 0)
        (void)::shmctl(info.shmid, IPC_RMID, nullptr);
      image->data = nullptr;
      XDestroyImage(image);
      image = nullptr;
    }
  }
  heap.assign(size_t(w) * size_t(h), 0);
  image = XCreateImage(d, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(heap.data()), unsigned(w), unsigned(h), 32,
                       w * 4);
  if (image == nullptr)
    return false;
  // Our pixels are host-order words; Xlib converts where the server differs.
  image->byte_order = littleEndianHost() ? LSBFirst : MSBFirst;
  return true;
}

void Mirror::release()
{
  if (image == nullptr)
    return;
  if (attached) {
    (void)XShmDetach(dpy, &info);
    // The server may still be reading the segment.
    XSync(dpy, False);
  }
  // XDestroyImage would free the data along with the image, but the pixels belong to the segment
  // or to the vector, so the pointer is cleared first.
  image->data = nullptr;
  XDestroyImage(image);
  image = nullptr;
  if (shared && info.shmaddr != nullptr)
    (void)::shmdt(info.shmaddr);
  info.shmaddr = nullptr;
  attached = shared = false;
  heap.clear();
  heap.shrink_to_fit();
}

void Mirror::put(::Window window, GC gc, int x, int y, int w, int h) const
{
  if (image == nullptr || w <= 0 || h <= 0)
    return;
  if (shared)
    (void)XShmPutImage(dpy, window, gc, image, x, y, x, y, unsigned(w), unsigned(h), False);
  else
    (void)XPutImage(dpy, window, gc, image, x, y, x, y, unsigned(w), unsigned(h));
}

bool Mirror::resize(Visual* visual, bool shm, int w, int h)
{
  if (image != nullptr && w == width && h == height)
    return true;
  std::vector<uint32_t> old;
  // A failed create leaves no image; the old size then counts as zero and nothing is copied.
  int ow = image != nullptr ? width : 0, oh = image != nullptr ? height : 0;
  old.resize(size_t(ow) * size_t(oh));
  for (int r = 0; r < oh; r++)
    std::memcpy(old.data() + size_t(r) * size_t(ow), row(r), size_t(ow) * 4);
  ::Display* d = dpy;
  if (!create(d, visual, shm, w, h))
    return false;
  // From 300x200 to 200x400, the first 200 pixels of each of the 200 old rows return; the rest
  // keeps create's zeros.
  int cw = std::min(ow, w), ch = std::min(oh, h);
  for (int r = 0; r < ch; r++)
    std::memcpy(row(r), old.data() + size_t(r) * size_t(ow), size_t(cw) * 4);
  return true;
}

}  // namespace x11

}  // namespace os2::display
