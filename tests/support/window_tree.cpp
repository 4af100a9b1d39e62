// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_tree.h"
#include "waiting.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Walks the tree depth first, testing a window before its children, and returns the first window
// whose WM_CLASS name ends in suffix: with suffix "vandrel", the names "vandrel" and "x.vandrel"
// both match.
Window searchTree(Display *display, Window window, const char *suffix) {
    XClassHint hint;
    // A window without WM_CLASS fails here and is only searched below.
    if (XGetClassHint(display, window, &hint)) {
        std::string name = hint.res_name ? hint.res_name : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
        size_t n = std::strlen(suffix);
        if (name.size() >= n && name.compare(name.size() - n, n, suffix) == 0) return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A window destroyed during the walk makes this query fail, so its subtree is skipped rather
    // than ending the search.
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    Window found = None;
    // Stops at the first match, so among siblings the earlier child in XQueryTree's list wins.
    for (unsigned i = 0; i < count && found == None; i++)
        found = searchTree(display, children[i], suffix);
    if (children) XFree(children);
    return found;
}

// Returning 0 drops errors such as BadWindow from windows that vanish between being listed and
// being read.
int ignoreError(Display *, XErrorEvent *) {
    return 0;
}

} // namespace

Window findWindowByClass(Display *display, const char *suffix, double seconds) {
    // The window manager creates and destroys frames while the tree is walked.
    XSync(display, False);
    // The XSync above has already delivered errors from earlier requests to the caller's handler,
    // so only this walk's errors reach ignoreError.
    auto previous = XSetErrorHandler(ignoreError);
    Window w = None;
    waitUntil(seconds, [&] {
        w = searchTree(display, DefaultRootWindow(display), suffix);
        return w != None;
    });
    // Syncing again before restoring makes the walk's last errors arrive while they are still
    // ignored.
    XSync(display, False);
    XSetErrorHandler(previous);
    return w;
}

Window iconWindowOf(Display *display, Window main, double seconds, Window except) {
    Window icon = None;
    waitUntil(seconds, [&] {
        // Reset on every poll, so hints that drop the icon window give None again.
        icon = None;
        if (XWMHints *hints = main ? XGetWMHints(display, main) : nullptr) {
            if (hints->flags & IconWindowHint) icon = hints->icon_window;
            XFree(hints);
        }
        return icon != None && icon != except;
    });
    // If the last poll still named except, None is returned, never except.
    return icon == except ? None : icon;
}

Window parentOf(Display *display, Window window) {
    Window root, parent = None, *children = nullptr;
    unsigned count;
    // If the query fails, parent keeps its None, which is how a vanished window reads.
    XQueryTree(display, window, &root, &parent, &children, &count);
    if (children) XFree(children);
    return parent;
}

bool waitViewable(Display *display, Window window, double seconds) {
    return waitUntil(seconds, [&] {
        XWindowAttributes a;
        return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
    });
}

// On any failed request it returns what it has so far, with onScreen still false.
WindowInfo inspect(Display *display, Window window) {
    WindowInfo info;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return info;
    info.viewable = a.map_state == IsViewable;
    // The visible part so far, in the coordinates of the window being climbed through: at most
    // what its bounding shape leaves of it, which may be nothing.
    int left = 0, top = 0, right = a.width, bottom = a.height;
    Bool boundingShaped, clipShaped;
    int bx, by, cx, cy;
    unsigned bw, bh, cw, ch;
    // The bounding extents are in the window's own coordinates and may lie partly outside it, so
    // they only narrow the rectangle.
    if (XShapeQueryExtents(display, window, &boundingShaped, &bx, &by, &bw, &bh, &clipShaped, &cx,
                           &cy, &cw, &ch) &&
        boundingShaped) {
        left = std::max(left, bx), top = std::max(top, by);
        right = std::min(right, bx + int(bw)), bottom = std::min(bottom, by + int(bh));
    }
    Window w = window;
    // Each pass moves the rectangle into the parent's coordinates and clips it to the parent's
    // size. A window at (10,20) with border 1, 64 wide, becomes 11..75 across, and a parent 70
    // wide cuts that to 11..70.
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned count;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) return info;
        if (children) XFree(children);
        if (!XGetWindowAttributes(display, w, &a)) return info;
        // At the root nothing more is added; the clip against the root, made on the step before,
        // was against the screen.
        if (w == root) break;
        int dx = a.x + a.border_width, dy = a.y + a.border_width;
        left += dx, right += dx, top += dy, bottom += dy;
        info.x += dx, info.y += dy;
        XWindowAttributes p;
        if (!XGetWindowAttributes(display, parent, &p)) return info;
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, p.width), bottom = std::min(bottom, p.height);
        info.ancestors.push_back(parent);
        w = parent;
    }
    info.onScreen = info.viewable && left < right && top < bottom;
    return info;
}

std::vector<unsigned long> listProperty(Display *display, Window window, const char *name,
                                        Atom type) {
    Atom got;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    std::vector<unsigned long> items;
    // The length is counted in 32-bit units, so at most 4096 items are read; a property of another
    // type gives no items.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                           &got, &format, &count, &after, &data) != Success)
        return items;
    // In Xlib, format 32 data come back as an array of long, which the cast relies on; formats 8
    // and 16 give no items.
    if (data && format == 32) {
        const unsigned long *values = reinterpret_cast<const unsigned long *>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}
