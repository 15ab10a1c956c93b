// Preloaded into Wine to look at video. Debian's Wine 8 gives child windows the X drawable 0, so what OpenGL draws in
// them is lost; this sends it to the front top-level window that is large enough.
#include <X11/Xlib.h>
#include <dlfcn.h>

#define REAL(function) ((__typeof__(&function))dlsym(dlopen("libX11.so.6", RTLD_LAZY), #function))

static Drawable FindFrontWindow(Display* display, int width, int height) {
    Window root, parent, *backToFront;
    unsigned count;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &backToFront, &count)) return 0;
    Drawable found = 0;
    while (!found && count--) {
        XWindowAttributes window;
        // In full screen Wine puts an input-only window in front, and drawing on that ends the program.
        if (XGetWindowAttributes(display, backToFront[count], &window) && window.map_state == IsViewable &&
            window.class == InputOutput && window.width >= width && window.height >= height) {
            found = backToFront[count];
        }
    }
    XFree(backToFront);
    return found;
}

GC XCreateGC(Display* display, Drawable drawable, unsigned long mask, XGCValues* values) {
    return REAL(XCreateGC)(display, drawable ? drawable : DefaultRootWindow(display), mask, values);
}

int XCopyArea(Display* display, Drawable from, Drawable to, GC context, int fromX, int fromY, unsigned width,
              unsigned height, int x, int y) {
    if (!to) to = FindFrontWindow(display, width, height);
    return to ? REAL(XCopyArea)(display, from, to, context, fromX, fromY, width, height, x, y) : 1;
}
