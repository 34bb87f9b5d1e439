# The framework, compiled once.
#
# juce_add_plugin makes `quorlin_juce`, a static library that compiles every JUCE module we
# use; the VST3 module and the framework's standalone shell are thin wrapper targets around
# it. Our own layers are separate static libraries that see the framework through this
# target's interface (headers and configuration macros) without compiling it again, so the
# module, the program, the tests and the benchmarks all link one copy.
find_package (JUCE 7.0.5 CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)

# Debian's JUCE ships without its bundled codecs and image libraries: use the system ones.
pkg_check_modules (QUORLIN_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)

juce_add_plugin (quorlin_juce
    PRODUCT_NAME "Quorlin"
    COMPANY_NAME "Kestrovan"
    BUNDLE_ID "com.kestrovan.quorlin"
    VERSION 1.0.1
    PLUGIN_MANUFACTURER_CODE Kstv
    PLUGIN_CODE Qrln
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Wherever the formats take the version as text it reads "1.0.1+128"; the numeric version
# stays 1.0.1.
foreach (property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
    get_target_property (definitions quorlin_juce ${property})
    list (TRANSFORM definitions REPLACE "^JucePlugin_VersionString=.*$" "JucePlugin_VersionString=\"1.0.1+128\"")
    set_target_properties (quorlin_juce PROPERTIES ${property} "${definitions}")
endforeach()

target_link_libraries (quorlin_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::QUORLIN_SYSTEM_LIBS)

# Configuration every translation unit must agree on, ours and the framework's alike.
target_compile_definitions (quorlin_juce PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # No modal loops: a dialog that spins its own loop inside a host can stall or re-enter it.
    # Every dialog is asynchronous; with 0, a blocking call does not compile. Tests run the
    # message loop through tests/support/MessageLoop.h.
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_PLUGINHOST_VST3=1
    # The standalone program plays through JACK as well as ALSA (libjack is loaded at run time).
    JUCE_JACK=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    "JUCE_ZLIB_INCLUDE_PATH=<zlib.h>"
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

target_include_directories (quorlin_juce INTERFACE "${JUCE_MODULES_DIR}")
target_compile_options (quorlin_juce PRIVATE -ffp-contract=off -w)
set_target_properties (quorlin_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The thread run compiles the framework's graphics module without the sanitizer (still linked
# against its runtime, see QuorlinOptions.cmake): its pixel loops (rescaling, filling, glyphs) were
# most of the thread run's time, each pixel access checked against every thread's history. The
# locks it takes are the C library's, which the runtime still sees; what goes unseen are its own
# memory accesses and its reference counts, so a race whose one side is the framework drawing (a
# picture drawn into on one thread while another reads it) goes unreported. Every access our code
# makes, to pictures too, stays checked.
if (QUORLIN_SANITIZER STREQUAL "thread")
    set_source_files_properties ("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        PROPERTIES COMPILE_OPTIONS "-fno-sanitize=thread")
endif()
