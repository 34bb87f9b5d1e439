# Quorlin: set-up, build, test and run on a fresh Debian machine.
#   make run    install what is missing, build, install the resources, start the program
#   make test   install what is missing, build, run every test (GUI tests under Xvfb)

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
RESOURCES_DIR ?= /opt/Kestrovan/Quorlin/Resources

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
ARTEFACTS := $(BUILD_DIR)/quorlin_juce_artefacts/$(BUILD_TYPE)
PROGRAM := $(ARTEFACTS)/Standalone/Quorlin

# ccache keys on paths relative to the checkout, so a second clone reuses the first's work.
export CCACHE_BASEDIR := $(CURDIR)

PACKAGES := cmake make g++ pkg-config ccache git juce-modules-source \
	libasound2-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev \
	libxcomposite-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev \
	libflac-dev libvorbis-dev libogg-dev zlib1g-dev libjack-jackd2-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxtst-dev jackd2 \
	fonts-open-sans fonts-dotgothic16 fonttools

.PHONY: all deps configure build test run resources bench clean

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

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1920x1080x24" \
		ctest --output-on-failure --timeout 900 -j $(JOBS)

# The resources folder (pictures and the factory bank) is generated, never downloaded.
resources: build
	@if [ -x tools/install_resources.sh ]; then \
		stage=$$(mktemp -d) && tools/install_resources.sh $(BUILD_DIR) $$stage && \
		$(SUDO) mkdir -p $(RESOURCES_DIR) && $(SUDO) cp -R $$stage/. $(RESOURCES_DIR)/ && \
		$(SUDO) touch $(RESOURCES_DIR) && rm -rf $$stage; \
	else echo "No resource generator yet: skipping resources"; fi

run: build
	@if [ ! -d $(RESOURCES_DIR) ] || [ $(PROGRAM) -nt $(RESOURCES_DIR) ]; then $(MAKE) --no-print-directory resources; fi
	$(PROGRAM)

bench: build
	$(BUILD_DIR)/bench/quorlin_bench

clean:
	rm -rf $(BUILD_DIR)
