// SPDX-License-Identifier: MIT
// The menu's picture module (menu_picture.h).
#include "menu_picture.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The entries' layout in logical units: a row each, text inset, and a
// border round them all.
constexpr int kRowHeight = 24;
constexpr int kInset = 12;
constexpr int kBorder = 1;
constexpr int kMinimumWidth = 120;
// Measuring and drawing must share this font, or labels would no longer fit the width computed for
// them.
constexpr const char *kFont = "Sans 10";

// The width of a label's ink-free extent in logical units.
int textWidth(const std::string &label) {
  // Pango needs a cairo context to measure with; nothing is drawn on this one-pixel surface. Being
  // unscaled, it gives sizes in logical units.
  cairo_surface_t *scratch =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t *cr = cairo_create(scratch);
  PangoLayout *layout = pango_cairo_create_layout(cr);
  PangoFontDescription *font = pango_font_description_from_string(kFont);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, label.c_str(), -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return width;
}

// Each buffer serves one picture and is destroyed here, from event dispatch. The handler lives in
// this module, so the module has to stay loaded while a buffer is outstanding.
void released(void *, wl_buffer *buffer) { wl_buffer_destroy(buffer); }
const wl_buffer_listener kBufferListener = {released};

void drawEntries(cairo_t *cr, const std::vector<std::string> &labels,
                 int highlight, MenuSize size) {
  // The whole area is painted in the border's colour, then all but a kBorder-wide rim is covered
  // by the background.
  cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);  // the border
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
  cairo_rectangle(cr, kBorder, kBorder, size.width - 2 * kBorder,
                  size.height - 2 * kBorder);
  cairo_fill(cr);
  PangoLayout *layout = pango_cairo_create_layout(cr);
  PangoFontDescription *font = pango_font_description_from_string(kFont);
  pango_layout_set_font_description(layout, font);
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    // Row 2 starts at 1 + 2 * 24 = 49; entryAt inverts this same formula, so the two must change
    // together.
    const double top = kBorder + i * kRowHeight;
    if (i == highlight) {
      cairo_set_source_rgb(cr, 0.20, 0.40, 0.80);
      cairo_rectangle(cr, kBorder, top, size.width - 2 * kBorder, kRowHeight);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
    } else {
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    }
    pango_layout_set_text(layout, labels[i].c_str(), -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // Centres the text in its row: a layout 17 high starts 3.5 below the row's top. Dividing by
    // 2.0 keeps the half.
    cairo_move_to(cr, kBorder + kInset, top + (kRowHeight - height) / 2.0);
    pango_cairo_show_layout(cr, layout);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
}

// The one source of the layout's size: entryAt and draw call it again rather than take a size, so
// all three agree for the same labels. A widest label of 150 gives 150 + 24 + 2 = 176, one of 60
// gives the minimum 120; three entries are 3 * 24 + 2 = 74 high.
MenuSize sizeFor(const std::vector<std::string> &labels) {
  int widest = 0;
  for (const std::string &label : labels)
    widest = std::max(widest, textWidth(label));
  return {std::max(kMinimumWidth, widest + 2 * kInset + 2 * kBorder),
          static_cast<int>(labels.size()) * kRowHeight + 2 * kBorder};
}

int entryAt(const std::vector<std::string> &labels, double x, double y) {
  const MenuSize size = sizeFor(labels);
  if (x < kBorder || x >= size.width - kBorder || y < kBorder ||
      y >= size.height - kBorder)
    return -1;
  const int row = static_cast<int>((y - kBorder) / kRowHeight);
  return row < static_cast<int>(labels.size()) ? row : -1;
}

wl_buffer *draw(wl_shm *shm, const std::vector<std::string> &labels,
                int highlight, int width, int height) {
  const MenuSize size = sizeFor(labels);
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const int bytes = stride * height;
  const int fd = memfd_create("lighting-menu", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // Starting from MAP_FAILED lets a failed ftruncate take the same way out as a failed mmap.
  void *pixels = MAP_FAILED;
  if (ftruncate(fd, bytes) == 0)
    pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  cairo_surface_t *picture = cairo_image_surface_create_for_data(
      static_cast<unsigned char *>(pixels), CAIRO_FORMAT_ARGB32, width, height,
      stride);
  cairo_t *cr = cairo_create(picture);
  // Laid out in logical units, drawn at the device's pixels: sharp text.
  cairo_scale(cr, double(width) / size.width, double(height) / size.height);
  // The context is scaled by now, so this works in logical units: 240 x 148 pixels for a 120 x 74
  // menu is a factor of 2.
  drawEntries(cr, labels, highlight, size);
  cairo_destroy(cr);
  // The surface draws straight into the mapping without owning it, so it must be finished before
  // the munmap.
  cairo_surface_destroy(picture);
  munmap(pixels, bytes);
  // The buffer keeps the pool's memory alive and libwayland sends a duplicate of the descriptor,
  // so the pool and fd can both go as soon as the buffer is created.
  wl_shm_pool *pool = wl_shm_create_pool(shm, fd, bytes);
  wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride,
                                                WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(buffer, &kBufferListener, nullptr);
  return buffer;
}

}  // namespace

// Filled by position, so the order must match MenuPicture's members. The loader looks the table up
// by the text in LIGHTING_MENU_PICTURE, which must stay equal to this name.
extern "C" const MenuPicture lightingMenuPicture = {sizeFor, entryAt, draw};
