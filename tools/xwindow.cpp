// The viewer's window read back: its pixels, or the screen's, one pixel, its
// title, place, class and icon.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "tools/xdrive.h"

namespace {

// One channel of a pixel, scaled to 8 bits whatever the visual's mask.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  // A channel the visual has no bits for reads as 0, and the shift loop below would never end on a
  // zero mask.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long max = mask >> shift;
  // Scales the channel's bits to 0..255 with rounding. For example, with a 5-bit red mask of
  // 0xF800 the shift is 11 and max is 31, so the value 16 gives (16*255+15)/31 = 132.
  return static_cast<std::uint8_t>((((pixel & mask) >> shift) * 255UL + max / 2) / max);
}

// Pixels of a drawable's rectangle, rows top down.
Picture readPixels(Display* display, Drawable drawable, const ScreenRect& area) {
  Picture picture;
  XImage* image = XGetImage(display, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  // If the server refuses the read, the caller gets an empty Picture.
  if (image == nullptr) return picture;
  picture.width = area.width;
  picture.height = area.height;
  // Three bytes per pixel, filled row by row from the top, as R, G, B.
  picture.rgb.reserve(3 * static_cast<std::size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      picture.rgb.push_back(channel(pixel, image->red_mask));
      picture.rgb.push_back(channel(pixel, image->green_mask));
      picture.rgb.push_back(channel(pixel, image->blue_mask));
    }
  // The pixels have been copied, so the XImage is freed here.
  XDestroyImage(image);
  return picture;
}

}  // namespace

Picture grabWindow(RunningViewer& viewer) {
  XWindowAttributes attributes;
  // Waits for frames before reading, then grabs the whole window from its own origin at its
  // current size.
  if (!waitForFrames(viewer) || XGetWindowAttributes(viewer.display, viewer.window, &attributes) == 0) return {};
  return readPixels(viewer.display, viewer.window, {0, 0, attributes.width, attributes.height});
}

Picture grabScreen(RunningViewer& viewer, const ScreenRect& area) {
  if (!waitForFrames(viewer)) return {};
  // Read from the root window, so `area` is in screen coordinates and shows whatever covers the
  // viewer there.
  return readPixels(viewer.display, DefaultRootWindow(viewer.display), area);
}

unsigned long windowPixel(RunningViewer& viewer, int x, int y) {
  // Reads at once, without the frame wait the grabs use.
  XImage* image = XGetImage(viewer.display, viewer.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  // Packed as 0xRRGGBB, so pure red reads as 0xFF0000.
  const unsigned long rgb = static_cast<unsigned long>(channel(pixel, image->red_mask)) << 16 |
                            static_cast<unsigned long>(channel(pixel, image->green_mask)) << 8 |
                            channel(pixel, image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

std::string windowTitle(RunningViewer& viewer) {
  char* name = nullptr;
  std::string title;
  // XFetchName can succeed yet give no name; the title then stays empty.
  if (XFetchName(viewer.display, viewer.window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

void windowGeometry(RunningViewer& viewer, int* x, int* y, int* width, int* height) {
  XWindowAttributes attributes;
  XGetWindowAttributes(viewer.display, viewer.window, &attributes);
  Window child = 0;
  // Maps the window's (0, 0) onto the root window, giving its place on the screen.
  XTranslateCoordinates(viewer.display, viewer.window, DefaultRootWindow(viewer.display), 0, 0, x, y, &child);
  *width = attributes.width;
  *height = attributes.height;
}

std::string windowClass(RunningViewer& viewer) {
  XClassHint hint{};
  std::string result;
  if (XGetClassHint(viewer.display, viewer.window, &hint) != 0) {
    // Gives "name.class", with an empty part for any missing string.
    result = std::string(hint.res_name ? hint.res_name : "") + "." + (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return result;
}

Picture windowIcon(RunningViewer& viewer, int size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Picture icon;
  // Reads up to 1<<20 values without deleting the property.
  if (XGetWindowProperty(viewer.display, viewer.window, XInternAtom(viewer.display, "_NET_WM_ICON", False), 0, 1L << 20,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return icon;
  }
  // Format-32 data arrives as longs: width, height, then width * height ARGB values, per image.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  // Each image takes 2 + width*height values. With a 16x16 image first, the next one starts at 2 +
  // 256 = 258.
  for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
    const unsigned long width = values[at], height = values[at + 1];
    // A zero size or an image running past the data ends the search.
    if (width == 0 || height == 0 || at + 2 + width * height > count) break;
    // Only an exact size x size image is used; otherwise the icon comes back empty.
    if (width == static_cast<unsigned long>(size) && height == static_cast<unsigned long>(size)) {
      icon.width = icon.height = size;
      for (unsigned long i = 0; i < width * height; ++i) {
        const unsigned long argb = values[at + 2 + i];
        addOverMagenta(icon, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
      }
      break;
    }
    at += 2 + width * height;
  }
  // The property data is freed on every path once the read has succeeded.
  XFree(data);
  return icon;
}
