// Entry point of the benchmarks. The editor benchmarks put windows on screen; like a host, the
// program installs an X error handler of its own, since without one Xlib ends the process at the
// first harmless protocol error (a window on a bare Xvfb display without a window manager
// raises one).
#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace
{
void installHostXErrorHandler()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto setHandler = reinterpret_cast<SetHandler> (::dlsym (xlib, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}
} // namespace

int main (int argc, char** argv)
{
    installHostXErrorHandler();

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
