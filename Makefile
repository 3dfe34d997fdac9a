# The two commands a newcomer needs: `make demo` and `make test`.
# Both install what is missing, configure and build first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
PYTHON     := /usr/bin/python3.11
CMAKE_ARGS := -DPython3_EXECUTABLE=$(PYTHON) $(EXTRA_CMAKE_ARGS)
FUZZ_SECONDS ?= 600
FUZZERS ?= .

# Tk needs a display; use a virtual one when there is none.
XRUN := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

.PHONY: all deps configure build test demo bench pictures asan test-asan test-tsan fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 600

demo: build
	@bash scripts/demo.sh $(BUILD)

bench: build
	@$(XRUN) bash bench/run-all.sh $(BUILD)

# Every picture of the README, made again from the current code.
pictures: build
	@bash scripts/make-pictures.sh $(BUILD) docs

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# A test that fails runs once more: LeakSanitizer's own tracer now and then
# crashes ("Tracer caught signal 11") at a process's end on a loaded machine.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_ARGS) -DOSTREL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(XRUN) env \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/scripts/ubsan.supp \
	  OSTREL_SANITIZED=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 --repeat until-pass:2

# The OpenIGTLink stream's tests under ThreadSanitizer (its receiver and
# recorder threads and the GUI thread share the latest poses and the lines to
# write); only what those tests need is built (the replay server plays a recording back).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_ARGS) \
	  -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
	  -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target TestTRKIGTLink tracker-replay-server
	cd $(TSAN_BUILD) && env TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 -R '^IGTLink'

# Every libFuzzer target (scripts/fuzz.sh), each for FUZZ_SECONDS from its seed corpus.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_ARGS) -DOSTREL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) '$(FUZZERS)'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
