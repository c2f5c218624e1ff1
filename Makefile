# The two set-up commands are `make run` and `make test`; everything else is for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# The nested makes' "Entering directory" lines say nothing to a user.
MAKEFLAGS += --no-print-directory

.PHONY: run demo test test-fresh build deps test-deps bench install uninstall deb fuzz soak clean web serve
WEB_BUILD ?= $(BUILD)-web
WEB_PORT ?= 8080

deps:
	@scripts/install-deps.sh run

test-deps:
	@scripts/install-deps.sh test

# The program and what it needs (its fonts, the demo recording); make test builds the tests.
build: deps
	@cmake -S . -B $(BUILD) -DLUMATREL_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target program

# make run FILE=name passes a file, as if typed at the prompt.
run: build
	@$(BUILD)/lumatrel $(if $(FILE),-- '$(subst ','\'',$(FILE))')

# The spoken recording the build makes, played.
demo: build
	@$(BUILD)/lumatrel $(BUILD)/VOICE.VOC

test: test-deps
	@scripts/run-tests.sh

# make test on a new Debian root of this machine's release, as a fresh machine has it (as root).
test-fresh:
	@scripts/test-fresh-machine.sh

# The quick round while working: build, unit and replay tests, layer check (about a minute).
check: test-deps
	@scripts/run-check.sh $(BUILD)

# The code's form: clang-format over the tree's C++, then clang-tidy.
lint: test-deps
	@scripts/run-lint.sh $(BUILD)

# The same program in a web page: build-web/ holds the page; serve it on 127.0.0.1.
web:
	@scripts/install-deps.sh web
	@scripts/build-web.sh $(WEB_BUILD)

serve: web
	@node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DLUMATREL_BENCH=ON -DLUMATREL_TESTS=OFF >/dev/null
	cmake --build $(BUILD)-bench -j $(JOBS)
	@scripts/run-bench.sh $(BUILD)-bench

# DESTDIR=/stage installs under /stage$(PREFIX), as packagers do.
install: build
	@scripts/install.sh $(BUILD) $(PREFIX)

uninstall:
	@scripts/uninstall.sh $(PREFIX)

# A Debian package, lumatrel_VERSION_ARCH.deb in $(BUILD)/, built by dpkg-buildpackage.
deb:
	@scripts/install-deps.sh deb
	@scripts/build-deb.sh $(BUILD)

fuzz:
	@scripts/install-deps.sh test
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-600} scripts/run-fuzz.sh

soak:
	@scripts/install-deps.sh test
	@scripts/run-soak.sh

clean:
	rm -rf $(BUILD) $(BUILD)-*
