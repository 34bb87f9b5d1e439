// Entry point of the benchmarks. The editor benchmarks put windows on screen; like a host, the
// program installs an X error handler of its own, since without one Xlib ends the process at the
// first harmless protocol error (a window on a bare Xvfb display without a window manager
// raises one). HOME points at a temporary folder for the whole run: processors write their
// favourites and settings below it, never into the real user's folders. Started with a probe
// argument, the program measures one editor in a fresh process instead (EditorProbe).
#include "bench/editor/EditorBenchSupport.h"
#include "bench/editor/EditorProbe.h"

#include "tests/support/HostXErrorHandler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    quorlin::test::installHostXErrorHandler();

    // Probes inherit the benchmark's temporary home.
    if (EditorProbe::isProbe (argc, argv))
        return EditorProbe::run (argc, argv);

    const auto home = EditorBench::makeTemporaryFolder ("quorlin-bench-home");
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    benchmark::Initialize (&argc, argv);
    int result = 0;
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        result = 1;
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    home.deleteRecursively();
    return result;
}
