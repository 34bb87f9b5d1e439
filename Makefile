# Quorlin: set-up, build, test and run on a fresh Debian machine.
#   make run    install what is missing, build, install the resources, start the program
#   make test   install what is missing, build, run every test (GUI tests under Xvfb)
#   make validate-vst3   run Steinberg's VST3 validator on the built module
#   make test-tsan  build and run the tests under ThreadSanitizer (build-tsan/)
#   make test-asan  the same under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#   make test-model-long  the hosted module's random host sessions against their model

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
RESOURCES_DIR ?= /opt/Kestrovan/Quorlin/Resources

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
ARTEFACTS := $(BUILD_DIR)/quorlin_juce_artefacts/$(BUILD_TYPE)
PROGRAM := $(ARTEFACTS)/Standalone/Quorlin
VST3_MODULE := $(ARTEFACTS)/VST3/Quorlin.vst3

# Steinberg's validator lives beside the checkout, in ../shared/tools/vst3-validator. The
# repository root is the main checkout's, also when building in a linked worktree.
REPOSITORY_ROOT := $(shell dirname "$$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo "$(CURDIR)/.git")")
VST3_VALIDATOR_DIR ?= $(abspath $(REPOSITORY_ROOT)/../shared/tools/vst3-validator)
VST3_VALIDATOR := $(VST3_VALIDATOR_DIR)/validator

# ccache keys on paths relative to the checkout, so a second clone reuses the first's work.
export CCACHE_BASEDIR := $(CURDIR)
# The framework's core module stamps the time it was compiled (Time::getCompilationDate, which
# nothing of ours asks for): without this ccache would compile it anew in every tree and build.
export CCACHE_SLOPPINESS := time_macros

# The fonts: the two families the embedded faces are cut from (the fallback asks them first),
# a CJK face for names in Chinese, Japanese or Korean, and URW's base 35, which ImageMagick,
# Ghostscript and office suites bring to most desktops: its symbol faces claim characters the
# embedded faces leave to them, so the font tests run with them as a user's machine has them.
# openbox: a window manager the standalone program's tests start on an X server of their own, to
# show its window maximised and restored under a desktop's window manager as well as under none.
# xsettingsd: the desktop settings daemon beside every test X server (tools/testing); procps:
# pgrep, with which a test process's session is checked for what it left running.
PACKAGES := cmake make g++ pkg-config ccache git juce-modules-source \
	libasound2-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev \
	libxcomposite-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev \
	libflac-dev libvorbis-dev libogg-dev zlib1g-dev libjack-jackd2-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev jackd2 \
	fonts-open-sans fonts-dotgothic16 fonts-droid-fallback fonts-urw-base35 fonttools openbox \
	xsettingsd procps

.PHONY: all deps configure build test test-tsan test-asan test-model-long validate-vst3 run resources bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

# CI builds everything from nothing once: each of our targets then compiles as one unit. A
# developer's tree compiles file by file, so that an edit recompiles its own file only.
UNITY_BUILD ?= $(if $(CI),ON,OFF)

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUORLIN_UNITY_BUILD=$(UNITY_BUILD)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The X server keeps running between tests (-noreset): by default it resets whenever its last
# client goes, and a test that connects during the reset fails to open the display.
XVFB_ARGS := -screen 0 1920x1080x24 -noreset

# Each test process runs in a session of its own and fails if it leaves a process running
# (tools/testing/own-session.sh, the test binaries' launcher in tests/CMakeLists.txt); nothing of
# the tree may be left running at the end. Two test processes per core: a GUI test spends much of
# its time waiting for the X server, its timers and its pictures: with one per core the cores were
# busy two thirds of the time (measured on two).
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))
test: build
	cd $(BUILD_DIR) && XVFB_SERVER_ARGS="$(XVFB_ARGS)" xvfb-run -a -s "$(XVFB_ARGS)" \
		$(CURDIR)/tools/testing/desktop-settings.sh ctest --output-on-failure --timeout 900 -j $(TEST_JOBS)
	tools/testing/project-processes.sh "make test" $(BUILD_DIR)

# Sanitizer runs over every test binary, each sanitizer in a build folder of its own (no
# benchmarks, no tools: only what the tests link; what each compiles under its sanitizer:
# cmake/QuorlinOptions.cmake). The engine's tests are long single-threaded renders (seven minutes
# under ThreadSanitizer) whose threads the processor's tests drive too, so the thread run leaves
# them out; the address run keeps them.
# The binaries run SANITIZER_JOBS processes at a time, each on an X server of its own; a long
# binary is split into shards (binary@shards, GoogleTest's sharding: every test runs once, in a
# process with others of its binary), so that no one binary keeps a core busy after the others
# are done. Longest first; the counts follow each binary's time under its sanitizer. The thread
# run deals each binary's tests into its shards by their times in an earlier run
# (tools/sanitizers/tsan-seconds.txt) and starts the longest processes first, so that shards end
# together; without the times (the address run), GoogleTest deals them by their order.
# The standalone tests that open a JACK device inside the test process stay out of both
# sanitizer runs: the JACK library closes a client by cancelling its process thread, wherever it
# is, and neither runtime survives that. Under the thread sanitizer the thread is often inside the
# runtime (slowed down, handling the framework's suppressed JACK channel race, see tsan.supp), and
# a cancellation unwinding through it aborts the process; under the address sanitizer a thread
# cancelled while it waits leaves its stack's shadow behind (a small program cancelling a thread
# blocked in a read reports a stack overflow at its end, or hangs), and the address run's
# standalone shard that holds the JACK test once aborted there. They run in the release run; the
# program tests drive JACK in a process of their own and stay.
JACK_IN_PROCESS := Holder.PlaysOnTheDefaultDeviceAndStoresAChosenSetup:Holder.StoresTheChannelsAsTheyPlayAtTheQuit:SettingsPage.*
TSAN_TESTS ?= quorlin_editor_tests@8 quorlin_standalone_tests@3=-$(JACK_IN_PROCESS) \
	quorlin_ui_kit_tests@2 quorlin_vst3_tests@2 quorlin_preset_browser_tests quorlin_plugin_core_tests
ASAN_TESTS ?= quorlin_engine_tests@4 quorlin_editor_tests@4 quorlin_standalone_tests@2=-$(JACK_IN_PROCESS) \
	quorlin_vst3_tests quorlin_ui_kit_tests quorlin_preset_browser_tests quorlin_plugin_core_tests
# Three processes for every two cores: a test process waits on its windows, timers, audio
# threads or the program it started for about a quarter of its time (two cores running two were
# busy three quarters of the time).
SANITIZER_JOBS ?= $(shell echo $$(((3 * $(JOBS) + 1) / 2)))
# Reports of the framework that are not ours, each with the reason.
SANITIZER_SUPPRESSIONS := $(CURDIR)/tools/sanitizers
TSAN_OPTIONS ?= halt_on_error=1 second_deadlock_stack=1 suppressions=$(SANITIZER_SUPPRESSIONS)/tsan.supp
# The thread run's X server offers no shared-memory images. The sanitizer does not see a segment
# being attached, so one attached where another thread's memory lay keeps that thread's accesses,
# and every repaint into the framework's shared window image reads as a race with them. Plain
# images keep every access of ours in view.
TSAN_XVFB_ARGS ?= $(XVFB_ARGS) -extension MIT-SHM
ASAN_OPTIONS ?= halt_on_error=1 detect_stack_use_after_return=1 strict_init_order=1
LSAN_OPTIONS ?= suppressions=$(SANITIZER_SUPPRESSIONS)/lsan.supp
UBSAN_OPTIONS ?= halt_on_error=1 print_stacktrace=1 suppressions=$(SANITIZER_SUPPRESSIONS)/ubsan.supp

# The binaries' names in a list of test entries (binary[@shards][=filter]), as CMake's list.
empty :=
space := $(empty) $(empty)
test-binaries = $(subst $(space),;,$(strip $(foreach t,$(1),$(firstword $(subst @, ,$(firstword $(subst =, ,$(t))))))))

# $(call sanitizer-tests,build folder,sanitizer,test entries,environment)
define sanitizer-tests
	cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Release -DQUORLIN_SANITIZER=$(2) -DQUORLIN_UNITY_BUILD=$(UNITY_BUILD) \
		-DQUORLIN_BUILD_BENCHMARKS=OFF "-DQUORLIN_TEST_BINARIES=$(call test-binaries,$(3))"
	cmake --build $(1) -j $(JOBS) --target quorlin_test_binaries
	env $(4) tools/sanitizers/run-tests.sh $(1)/tests $(SANITIZER_JOBS) $(3)
endef

test-tsan: deps
	$(call sanitizer-tests,build-tsan,thread,$(TSAN_TESTS),TSAN_OPTIONS="$(TSAN_OPTIONS)" XVFB_SERVER_ARGS="$(TSAN_XVFB_ARGS)" TEST_SECONDS="$(SANITIZER_SUPPRESSIONS)/tsan-seconds.txt")

test-asan: deps
	$(call sanitizer-tests,build-asan,address,$(ASAN_TESTS),ASAN_OPTIONS="$(ASAN_OPTIONS)" LSAN_OPTIONS="$(LSAN_OPTIONS)" UBSAN_OPTIONS="$(UBSAN_OPTIONS)" XVFB_SERVER_ARGS="$(XVFB_ARGS)")

# The hosted module's random host sessions against their model: MODEL_SEEDS seeds from
# MODEL_FIRST_SEED, split over MODEL_JOBS processes side by side, every disagreement counted.
# make test and the sanitizer runs play the kept seeds and a few more, a seed that disagrees
# replayed twice. A failing seed says how to replay it.
MODEL_SEEDS ?= 10000
MODEL_FIRST_SEED ?= 100000
MODEL_JOBS ?= $(JOBS)
test-model-long: build
	@cd $(BUILD_DIR)/tests && per=$$(( ($(MODEL_SEEDS) + $(MODEL_JOBS) - 1) / $(MODEL_JOBS) )) && pids= && \
	for job in $$(seq 0 $$(( $(MODEL_JOBS) - 1 ))); do \
		QUORLIN_MODEL_SEEDS=$$(( $(MODEL_FIRST_SEED) + job * per )):$$per xvfb-run -a -s "$(XVFB_ARGS)" \
			$(CURDIR)/tools/testing/desktop-settings.sh ./quorlin_vst3_tests \
			--gtest_filter=Vst3HostSessionModel.RandomSessionsAgree > model-$$job.log 2>&1 & \
		pids="$$pids $$!"; \
	done; \
	status=0; for pid in $$pids; do wait $$pid || status=1; done; \
	grep -h "seed \|seeds disagree\|OK \]\|FAILED  \]" model-*.log; exit $$status

# Normal and extensive runs, with HOME in a temporary folder so the module never touches a real
# user's files. Without the validator this says where it comes from and succeeds.
validate-vst3: build
	@if [ ! -x "$(VST3_VALIDATOR)" ]; then \
		echo "validate-vst3: no validator at $(VST3_VALIDATOR); skipped."; \
		echo "  It is Steinberg's VST3 validator built from the public VST3 SDK 3.7.14"; \
		echo "  (public.sdk/samples/vst-hosting/validator); set VST3_VALIDATOR_DIR to its folder."; \
	else \
		home=$$(mktemp -d) && trap 'rm -rf "$$home"' EXIT && \
		HOME=$$home "$(VST3_VALIDATOR)" "$(VST3_MODULE)" && \
		HOME=$$home "$(VST3_VALIDATOR)" -e "$(VST3_MODULE)"; \
	fi

# The resources folder (pictures and the factory bank) is generated, never downloaded. Each file
# is written beside its place and renamed over it: a program running meanwhile reads the old file
# or the new one whole, never one being rewritten.
resources: build
	@if [ -x tools/install_resources.sh ]; then \
		stage=$$(mktemp -d) && tools/install_resources.sh $(BUILD_DIR) $$stage && \
		$(SUDO) mkdir -p $(RESOURCES_DIR) && $(SUDO) tools/replace_files.sh $$stage $(abspath $(RESOURCES_DIR)) && \
		$(SUDO) touch $(RESOURCES_DIR) && rm -rf $$stage; \
	else echo "No resource generator yet: skipping resources"; fi

run: build
	@if [ ! -d $(RESOURCES_DIR) ] || [ $(PROGRAM) -nt $(RESOURCES_DIR) ]; then $(MAKE) --no-print-directory resources; fi
	$(PROGRAM)

bench: build
	$(BUILD_DIR)/bench/quorlin_bench

clean:
	rm -rf $(BUILD_DIR) build-tsan build-asan
