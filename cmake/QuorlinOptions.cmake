# Options every library and program of ours links: language level, warnings and the
# floating-point rules that keep renders bit-identical between machines.
add_library (quorlin_options INTERFACE)
add_library (quorlin::options ALIAS quorlin_options)

target_compile_features (quorlin_options INTERFACE cxx_std_17)
target_include_directories (quorlin_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_options (quorlin_options INTERFACE
    -Wall -Wextra -Wshadow -Wno-unused-parameter
    # Renders must be bit-reproducible: no contraction into FMA, no fast-math, and the
    # plain x86-64 (SSE2) baseline rather than the build machine's own instruction set.
    -ffp-contract=off
    -fno-fast-math)
