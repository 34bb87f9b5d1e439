# Options every library and program of ours links: language level, warnings and the
# floating-point rules that keep renders bit-identical between machines.
add_library (quorlin_options INTERFACE)
add_library (quorlin::options ALIAS quorlin_options)

target_compile_features (quorlin_options INTERFACE cxx_std_17)
target_include_directories (quorlin_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_options (quorlin_options INTERFACE
    -Wall -Wextra -Wshadow -Wno-unused-parameter
    # A test fixture in an anonymous namespace is private to its file; in a unity batch the
    # compiler sees the test classes GoogleTest derives from it in a named namespace and warns.
    -Wno-subobject-linkage
    # Renders must be bit-reproducible: no contraction into FMA, no fast-math, and the
    # plain x86-64 (SSE2) baseline rather than the build machine's own instruction set.
    -ffp-contract=off
    -fno-fast-math)

# Sanitizer builds of the tests (make test-tsan, make test-asan) live in build folders of their
# own. Everything is compiled with the sanitizer, the framework included, so that it sees every
# memory access, lock and allocation on the way through it. Never set for a release.
set (QUORLIN_SANITIZER "" CACHE STRING "Build with a sanitizer: thread, address (with undefined) or empty")
set (QUORLIN_SANITIZER_FLAGS "")
if (QUORLIN_SANITIZER STREQUAL "thread")
    set (QUORLIN_SANITIZER_FLAGS "-fsanitize=thread")
elseif (QUORLIN_SANITIZER STREQUAL "address")
    # Recoverable, so that the suppressions file can pass over a framework report; the run
    # still stops at the first report it does not suppress (halt_on_error in the Makefile).
    set (QUORLIN_SANITIZER_FLAGS "-fsanitize=address,undefined")
elseif (NOT QUORLIN_SANITIZER STREQUAL "")
    message (FATAL_ERROR "QUORLIN_SANITIZER must be thread, address or empty, not '${QUORLIN_SANITIZER}'")
endif()

if (QUORLIN_SANITIZER_FLAGS)
    # Line tables only: reports name files and lines without the cost of full debug data.
    foreach (language C CXX)
        string (APPEND CMAKE_${language}_FLAGS " ${QUORLIN_SANITIZER_FLAGS} -g1 -fno-omit-frame-pointer")
    endforeach()
    foreach (kind EXE SHARED MODULE)
        string (APPEND CMAKE_${kind}_LINKER_FLAGS " ${QUORLIN_SANITIZER_FLAGS}")
    endforeach()
endif()
