// Gives every window the toolkit opens the window class "GLUT|ES", as the
// device's toolkit registers them, so that FindWindowW can find them.
//
// freeglut sets no WM_CLASS, so the program is linked with
// --wrap=glutCreateWindow: its calls reach this wrapper, which calls the
// real function and then names the class of the window it made current.
// (The __wrap_/__real_ names are the linker's convention.)
#include <GL/glx.h>
#include <X11/Xutil.h>

extern "C" int __real_glutCreateWindow(const char *title);

extern "C" int __wrap_glutCreateWindow(const char *title) {
  const int window = __real_glutCreateWindow(title);
  Display *display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != None) {
    char name[] = "lighting";
    char className[] = "GLUT|ES";
    XClassHint hint{name, className};
    XSetClassHint(display, drawable, &hint);
    XFlush(display);
  }
  return window;
}
