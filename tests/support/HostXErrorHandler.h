#pragma once

// Hosts install an X error handler of their own, and the framework leaves that to them when it is
// not running as an application; without one, Xlib ends the process at the first harmless
// protocol error (a window put on a bare Xvfb display without a window manager raises one). The
// test and benchmark programs are the host here.

#include <dlfcn.h>

namespace quorlin::test
{
/** Installs an X error handler that ignores every error, as a host does. Call at the start of
    main, before any window exists. */
inline void installHostXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto setHandler = reinterpret_cast<SetHandler> (::dlsym (xlib, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}
} // namespace quorlin::test
