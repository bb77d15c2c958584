// The shared libraries of text layout (Pango, with GLib and GObject) and of
// content types (GIO), loaded when first used rather than by the program's
// loader. Together they are seventeen shared objects that cost a start about
// 4 ms before main; a window on a screen starts loading them on a thread of
// their own while it opens the display, and a program that never draws text
// or asks for a file's icon does not load them at all.
//
// Every function the layer calls is named once, in the lists below; a call
// goes through the table, e.g. pangoLibrary().pango_item_free(item).
#ifndef OS2_GPI_LIBRARIES_H
#define OS2_GPI_LIBRARIES_H

#include <gio/gio.h>
#include <pango/pangocairo.h>

namespace os2::gpi {

#define OS2_PANGO_FUNCTIONS(F)                \
  F(g_list_free)                              \
  F(g_list_free_full)                         \
  F(g_object_unref)                           \
  F(pango_attr_font_desc_new)                 \
  F(pango_attr_list_insert)                   \
  F(pango_attr_list_new)                      \
  F(pango_attr_list_unref)                    \
  F(pango_cairo_context_set_font_options)     \
  F(pango_cairo_context_set_resolution)       \
  F(pango_cairo_font_get_scaled_font)         \
  F(pango_cairo_font_map_new)                 \
  F(pango_cairo_font_map_set_resolution)      \
  F(pango_cairo_show_glyph_string)            \
  F(pango_context_get_font_map)               \
  F(pango_context_set_round_glyph_positions)  \
  F(pango_extents_to_pixels)                  \
  F(pango_font_description_free)              \
  F(pango_font_description_new)               \
  F(pango_font_description_set_absolute_size) \
  F(pango_font_description_set_family)        \
  F(pango_font_description_set_style)         \
  F(pango_font_description_set_weight)        \
  F(pango_font_map_create_context)            \
  F(pango_font_map_load_font)                 \
  F(pango_glyph_string_extents)               \
  F(pango_glyph_string_free)                  \
  F(pango_glyph_string_get_width)             \
  F(pango_glyph_string_index_to_x)            \
  F(pango_glyph_string_new)                   \
  F(pango_item_free)                          \
  F(pango_itemize_with_base_dir)              \
  F(pango_reorder_items)                      \
  F(pango_shape_with_flags)

#define OS2_GIO_FUNCTIONS(F)              \
  F(g_content_type_get_generic_icon_name) \
  F(g_content_type_get_icon)              \
  F(g_file_info_get_content_type)         \
  F(g_file_new_for_path)                  \
  F(g_file_query_info)                    \
  F(g_free)                               \
  F(g_object_unref)                       \
  F(g_themed_icon_get_names)              \
  F(g_themed_icon_get_type)               \
  F(g_type_check_instance_is_a)

// A table: a pointer for each function, and bindAll, which hands each
// pointer with its function's name to the loader.
#define OS2_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define OS2_LIBRARY_BIND(name) bind(#name, name);
// clang-format off
#define OS2_LIBRARY_TABLE(functions) \
  functions(OS2_LIBRARY_MEMBER)      \
  template <class Bind>              \
  void bindAll(Bind bind)            \
  {                                  \
    functions(OS2_LIBRARY_BIND)      \
  }
// clang-format on

struct PangoLibrary {
  static constexpr const char* soname = "libpangocairo-1.0.so.0";
  OS2_LIBRARY_TABLE(OS2_PANGO_FUNCTIONS)
};

struct GioLibrary {
  static constexpr const char* soname = "libgio-2.0.so.0";
  OS2_LIBRARY_TABLE(OS2_GIO_FUNCTIONS)
};

#undef OS2_LIBRARY_TABLE
#undef OS2_LIBRARY_BIND
#undef OS2_LIBRARY_MEMBER

// The tables, loaded by the first call; a call made while another thread
// loads waits for it. A library that cannot be loaded ends the process with
// the reason, as the program's loader would have refused to start it.
const PangoLibrary& pangoLibrary();
const GioLibrary& gioLibrary();

// Starts loading Pango on a thread of the layer's own, so that the first
// text finds it ready.
void preloadPango();

}  // namespace os2::gpi

#endif
