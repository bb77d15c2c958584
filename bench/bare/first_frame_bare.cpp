// The peer of first_frame_bench: a bare Xlib + cairo program that opens the
// same window (640 x 480, titled) and draws the same first frame (a white
// client, a line of text in the sans family at 12 pixels), then prints the
// monotonic clock in nanoseconds at its start and once the frame has gone
// to the server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
  // With --stay (the file manager's bench) the window is drawn on its first
  // exposure, as a program that keeps its window must, and stays until the
  // process is ended.
  const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
  const auto entered = std::chrono::steady_clock::now().time_since_epoch();
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr)
    return 1;
  const int screen = DefaultScreen(dpy);
  const int width = 640, height = 480;
  Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 100, width, height, 0, BlackPixel(dpy, screen),
                                 WhitePixel(dpy, screen));
  XStoreName(dpy, w, "First frame");
  Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dpy, w, &deleteWindow, 1);
  XSelectInput(dpy, w, ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask);
  XMapWindow(dpy, w);
  if (stay) {
    XEvent e;
    do
      XNextEvent(dpy, &e);
    while (e.type != Expose);
  }
  cairo_surface_t* surface = cairo_xlib_surface_create(dpy, w, DefaultVisual(dpy, screen), width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 10, 20);
  cairo_show_text(cr, "Tarvo: the first frame of a window");
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  XFlush(dpy);
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%lld %lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(entered).count()),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  std::fflush(stdout);
  while (stay)
    pause();
  cairo_surface_destroy(surface);
  XCloseDisplay(dpy);
  return 0;
}
