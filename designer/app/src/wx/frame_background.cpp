#include "frame_background.h"

#include <gtk/gtk.h>

#include <functional>
#include <utility>

namespace vpx::app {

namespace {

// What names the window beneath which the background is left out.
using Covering = std::function<wxWindow*()>;

bool ClientDecorated(GtkWidget* window) {
    GtkStyleContext* style = gtk_widget_get_style_context(window);
    return gtk_style_context_has_class(style, "csd") ||
           gtk_style_context_has_class(style, "solid-csd");
}

// Whether `clip`, in the frame's coordinates, lies wholly inside the covering window.
bool Covered(GtkWidget* frame, const GdkRectangle& clip, wxWindow* covering) {
    if (covering == nullptr || !covering->IsShownOnScreen()) {
        return false;
    }
    GtkWidget* widget = covering->GetHandle();
    int x = 0;
    int y = 0;
    if (widget == nullptr || !gtk_widget_translate_coordinates(widget, frame, 0, 0, &x, &y)) {
        return false;
    }
    return clip.x >= x && clip.y >= y &&
           clip.x + clip.width <= x + gtk_widget_get_allocated_width(widget) &&
           clip.y + clip.height <= y + gtk_widget_get_allocated_height(widget);
}

// Ahead of the window's own drawing, which leaves its background to this.
gboolean DrawBackground(GtkWidget* frame, cairo_t* cr, gpointer data) {
    if (!gtk_cairo_should_draw_window(cr, gtk_widget_get_window(frame))) {
        return FALSE;
    }
    if (ClientDecorated(frame)) {
        // The toolkit draws a decorated window's shadows and title with its background: give
        // the whole of it back.
        g_signal_handlers_disconnect_by_func(frame, reinterpret_cast<gpointer>(DrawBackground),
                                             data);
        gtk_widget_set_app_paintable(frame, FALSE);
        return FALSE;
    }
    GdkRectangle clip;
    if (gdk_cairo_get_clip_rectangle(cr, &clip) &&
        Covered(frame, clip, (*static_cast<Covering*>(data))())) {
        return FALSE;
    }
    GtkStyleContext* style = gtk_widget_get_style_context(frame);
    const int width = gtk_widget_get_allocated_width(frame);
    const int height = gtk_widget_get_allocated_height(frame);
    gtk_render_background(style, cr, 0, 0, width, height);
    gtk_render_frame(style, cr, 0, 0, width, height);
    return FALSE;
}

}  // namespace

void LeaveBackgroundUnder(wxTopLevelWindow& frame, std::function<wxWindow*()> covering) {
    GtkWidget* window = frame.GetHandle();
    auto* held = new Covering(std::move(covering));
    // Told to leave its background to the application, the window leaves it to DrawBackground.
    gtk_widget_set_app_paintable(window, TRUE);
    g_signal_connect_data(
        window, "draw", G_CALLBACK(DrawBackground), held,
        [](gpointer data, GClosure*) { delete static_cast<Covering*>(data); }, GConnectFlags{});
}

}  // namespace vpx::app
