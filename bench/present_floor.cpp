// The floor of presenting on this machine: a bare X client that puts the same number of window
// pixels, in as many rectangles of the same width, as often as the program presents, and does
// nothing else (no drawing, no conversion, no toolkit). What it and the X server cost at the
// starting pace's volume is the least any program showing that picture there can cost; the
// benchmark measures both from outside while it runs.
//   lumatrel-present-floor WIDTH HEIGHT PIXELS RECTANGLES RATE SECONDS [RECTANGLE_WIDTH]
// PIXELS and RECTANGLES are per frame, RATE frames a second; the rectangles are the window's
// width unless RECTANGLE_WIDTH says (the X server's cost per pixel grows as rectangles narrow:
// measured, the same 72,000 pixels in 9 rectangles cost it 0.8% of a core at 1280 wide, 1.1% at
// 480, 1.3% at 200). MIT-SHM, each frame's rectangles
// written first (a present writes what it sends), then put, then one round trip (the image is
// shared: the next frame may not write it before the server has read it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Args {
  int width, height, pixels, rectangles, rate, seconds, rectangle_width;
};

bool Parse(int argc, char** argv, Args* a) {
  if (argc != 7 && argc != 8) return false;
  a->rectangle_width = 0;
  int* fields[] = {&a->width, &a->height,  &a->pixels,         &a->rectangles,
                   &a->rate,  &a->seconds, &a->rectangle_width};
  for (int i = 0; i + 1 < argc; ++i) {
    char* end = nullptr;
    const long v = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || v < 1 || v > 100000000) return false;
    *fields[i] = static_cast<int>(v);
  }
  if (a->rectangle_width == 0 || a->rectangle_width > a->width) a->rectangle_width = a->width;
  return true;
}

void AddNs(timespec* t, long ns) {
  t->tv_nsec += ns;
  while (t->tv_nsec >= 1'000'000'000L) {
    t->tv_nsec -= 1'000'000'000L;
    ++t->tv_sec;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Args a{};
  if (!Parse(argc, argv, &a)) {
    std::fprintf(stderr,
                 "usage: lumatrel-present-floor WIDTH HEIGHT PIXELS RECTANGLES RATE SECONDS "
                 "[RECTANGLE_WIDTH]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "lumatrel-present-floor: no X display\n");
    return 1;
  }
  if (!XShmQueryExtension(d)) {
    std::fprintf(stderr, "lumatrel-present-floor: the X server has no MIT-SHM\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const Window win =
      XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, a.width, a.height, 0, 0, 0);
  XStoreName(d, win, "lumatrel-present-floor");
  XSelectInput(d, win, StructureNotifyMask);
  XMapWindow(d, win);
  XEvent event;
  do {
    XNextEvent(d, &event);
  } while (event.type != MapNotify);
  XShmSegmentInfo shm{};
  XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                  nullptr, &shm, a.width, a.height);
  shm.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * a.height, IPC_CREAT | 0600);
  if (shm.shmid < 0) {
    std::perror("lumatrel-present-floor: shmget");
    return 1;
  }
  shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
  XShmAttach(d, &shm);
  XSync(d, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);  // gone with the last detach
  const GC gc = XCreateGC(d, win, 0, nullptr);

  // Each rectangle as many rows as its share of the pixels takes, spread down the window and
  // moving a row a frame, as a trace's changes do.
  const int rows = std::clamp(a.pixels / a.rectangles / a.rectangle_width, 1, a.height);
  const int band = std::max(1, a.height / a.rectangles);
  const size_t row_bytes = static_cast<size_t>(a.rectangle_width) * (image->bits_per_pixel / 8);
  const long period = 1'000'000'000L / a.rate;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (long frame = 0; frame < static_cast<long>(a.rate) * a.seconds; ++frame) {
    for (int r = 0; r < a.rectangles; ++r) {
      const int y = static_cast<int>((r * band + frame) % std::max(1, a.height - rows + 1));
      for (int k = 0; k < rows; ++k) {
        std::memset(image->data + static_cast<ptrdiff_t>(y + k) * image->bytes_per_line,
                    static_cast<int>(frame & 0xFF), row_bytes);
      }
      XShmPutImage(d, win, gc, image, 0, y, 0, y, a.rectangle_width, rows, False);
    }
    XSync(d, False);
    AddNs(&next, period);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  XShmDetach(d, &shm);
  shmdt(shm.shmaddr);
  XCloseDisplay(d);
  return 0;
}
