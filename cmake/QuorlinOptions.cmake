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
# own. Never set for a release.
# - thread: everything is compiled with the sanitizer, the framework included, so that it sees
#   every lock, atomic and memory access on the way through it (an access it cannot see would
#   read as a race), except the framework's graphics module (cmake/QuorlinJuce.cmake says why
#   and what goes unseen). The whole tree builds at -O1, as the sanitizers recommend: the framework's
#   largest files take half the time to compile that -O3 takes, and the tests run nearly as fast.
# - address (with undefined behaviour): our own code is compiled with the sanitizers, at -O1. The
#   framework is compiled exactly as in a release tree, so a compiler cache that holds the release
#   tree's objects serves them here, and is linked against the sanitizers' runtime, whose
#   interceptors still check every block the framework hands the C library (copies, string
#   functions, frees) and every allocation it makes for us.
# Line tables only: reports name files and lines without the cost of full debug data.
# A target of ours may ask for another level with the property QUORLIN_SANITIZED_OPTIMISATION.
set (QUORLIN_SANITIZER "" CACHE STRING "Build with a sanitizer: thread, address (with undefined) or empty")
set (QUORLIN_SANITIZER_FLAGS "")
if (QUORLIN_SANITIZER STREQUAL "thread")
    set (QUORLIN_SANITIZER_FLAGS "-fsanitize=thread")
    foreach (language C CXX)
        string (APPEND CMAKE_${language}_FLAGS " ${QUORLIN_SANITIZER_FLAGS} -g1 -fno-omit-frame-pointer")
        set (CMAKE_${language}_FLAGS_RELEASE "-O1 -DNDEBUG")
    endforeach()
elseif (QUORLIN_SANITIZER STREQUAL "address")
    set (QUORLIN_SANITIZER_FLAGS "-fsanitize=address,undefined")
    target_compile_options (quorlin_options INTERFACE ${QUORLIN_SANITIZER_FLAGS} -g1 -fno-omit-frame-pointer)
elseif (NOT QUORLIN_SANITIZER STREQUAL "")
    message (FATAL_ERROR "QUORLIN_SANITIZER must be thread, address or empty, not '${QUORLIN_SANITIZER}'")
endif()

if (QUORLIN_SANITIZER_FLAGS)
    # Last on the command line, so that it wins over the build type's level.
    target_compile_options (quorlin_options INTERFACE
        "$<IF:$<BOOL:$<TARGET_PROPERTY:QUORLIN_SANITIZED_OPTIMISATION>>,$<TARGET_PROPERTY:QUORLIN_SANITIZED_OPTIMISATION>,-O1>")
    foreach (kind EXE SHARED MODULE)
        string (APPEND CMAKE_${kind}_LINKER_FLAGS " ${QUORLIN_SANITIZER_FLAGS}")
    endforeach()
endif()
