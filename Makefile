# The commands a user types. CMake does the building; this file only strings
# the steps together.

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
RELEASE_BUILD ?= build-release
WINDOWS_BUILD ?= build-windows
WEB_BUILD ?= build-web
# Where make release gathers the downloads.
RELEASE_DIR ?= release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
# The Debian release that make test-release runs the suite on.
RELEASE ?= trixie

# Configures a build tree the first time: $(call configure,DIR,CMAKE FLAGS)
configure = test -f $(1)/CMakeCache.txt || cmake -S . -B $(1) $(2)

.PHONY: all run check test test-sanitize test-reproducible test-clean-install test-release bench bench-web deps \
	build install package dist test-dist release screenshot windows test-windows web test-web clean

all: build

deps:
	@scripts/install-deps

build: deps
	@$(call configure,$(BUILD),$(CMAKE_FLAGS))
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/window/kotonami

# The core's and the window's own tests, for the loop of an edit, a build
# and a test: seconds, and no display of their own.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -R '^(unit|widget)_'

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory test-web
	$(MAKE) --no-print-directory test-dist

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@$(call configure,$(SANITIZE_BUILD),-DKOTONAMI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosanitize

# Benchmarks, built in Release beside the program they measure.
bench: deps
	@$(call configure,$(RELEASE_BUILD),-DCMAKE_BUILD_TYPE=Release -DKOTONAMI_BENCH=ON -DBUILD_TESTING=OFF)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	bench/run $(RELEASE_BUILD)
	@echo "(the web page's figures: make bench-web)"

# What the web page costs in headless Chromium, beside a static floor.
bench-web: web
	bench/web.py $(WEB_BUILD)/site

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/kotonami_*.deb

# The source archive of the commit checked out, kotonami-VERSION.tar.gz in
# $(BUILD): its tracked files under one folder, the same bytes from the
# same commit.
dist: build
	scripts/dist $(BUILD)

# The source archive of make dist, which it makes, as a distribution's
# packager has it: unpacked outside any git checkout, built there, and its
# unit, widget and install tests run.
test-dist: build
	scripts/test-dist $(BUILD) $(JOBS)

# Every download this machine has built, gathered in $(RELEASE_DIR) with
# SHA256SUMS over them: the .deb, the web archive and the source archive,
# which it builds; the Windows downloads and the source of their Qt where
# make windows has made them (it never starts that build).
release: package web dist
	scripts/release $(RELEASE_DIR) $(BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)

# The .deb of the last commit, built twice from two clones, is the same to
# the byte.
test-reproducible: deps
	@scripts/install-deps --packaging
	scripts/check-reproducible

# Installs the .deb on a minimal Debian root made from this machine's own apt
# sources, runs it there and purges it. Downloads that root's packages.
test-clean-install: package
	@scripts/install-deps --packaging
	tests/install/clean-install.sh $(BUILD)/kotonami_*.deb

# The whole suite on another Debian release, in a minimal root of it made
# from this machine's apt sources; its .deb, lintian-clean there, comes out
# as build-RELEASE/kotonami_VERSION_RELEASE_ARCH.deb. Downloads that root's
# packages.
test-release: deps
	@scripts/install-deps --packaging
	scripts/test-release $(RELEASE) build-$(RELEASE)

# kotonami.exe and the zip a Windows user runs, with a setup program (NSIS)
# and a Windows Installer package (wixl) of it, cross-built with Debian 13's
# mingw-w64 against a Qt for Windows built once from Debian 13's source, in
# a Debian 13 root kept outside the clone (the first run makes the root and
# builds that Qt, for twenty-five to fifty minutes, into a cache beside it).
windows: deps
	@scripts/install-deps --windows
	scripts/build-windows $(WINDOWS_BUILD) $(JOBS)
	@ls $(WINDOWS_BUILD)/kotonami-*-win64.zip $(WINDOWS_BUILD)/kotonami-*-win64-setup.exe \
		$(WINDOWS_BUILD)/kotonami-*-win64.msi

# The Windows build's tests and the program from its zip, then the setup
# program and the Windows Installer package, under Wine in an X server of
# their own; then what a screen reader's UI Automation client is handed,
# under the Debian 13 root's Wine.
test-windows: windows
	tests/e2e/with-xvfb tests/windows/under-wine.sh $(WINDOWS_BUILD)
	tests/e2e/with-xvfb tests/windows/installers.sh $(WINDOWS_BUILD)
	scripts/windows-root run --bind $(WINDOWS_BUILD) \
		tests/e2e/with-xvfb tests/windows/screen-reader.sh $(WINDOWS_BUILD)

# The web site, for any static host: the page, its C++ compiled to
# WebAssembly by Debian's emscripten, the faces cut down to what it draws,
# icons, manifest and service worker, in $(WEB_BUILD)/site.
web: deps
	@scripts/install-deps --web
	scripts/build-web $(WEB_BUILD) $(JOBS)
	@ls $(WEB_BUILD)/site $(WEB_BUILD)/kotonami-*-web.zip

# The core's checks on WebAssembly under Node.js, and the page in Chromium
# and WebKitGTK through WebDriver, a test for each subject and engine.
test-web: web
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

screenshot: build
	scripts/screenshot $(BUILD)/window/kotonami docs/screenshot.png
	scripts/screenshot --dark $(BUILD)/window/kotonami docs/screenshot-dark.png

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD) build-$(RELEASE) $(WINDOWS_BUILD) $(WEB_BUILD) \
		$(RELEASE_DIR)
