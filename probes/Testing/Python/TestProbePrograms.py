"""Runs one of the console probes and checks its output: the lines, their
order and number format, the exit status, and for CPUProbe and MemoryProbe
that the values agree with what Linux reports about this machine.

Usage: TestProbePrograms.py <program path> <CPUProbe|MemoryProbe|FlopsProbe>
"""
import math
import re
import subprocess
import sys
import unittest

PROGRAM = None

# A plain decimal integer: optional minus, no padding, no separators.
INTEGER = r"(-?(?:0|[1-9][0-9]*))"
EXTRA_ARGUMENTS = ["--help", "-v", "two words", "7", ""]


def run(*arguments):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=280)
    return done.stdout, done.stderr, done.returncode


def cpuinfo_records():
    records, current = [], {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            if not line.strip():
                if current:
                    records.append(current)
                current = {}
                continue
            key, _, value = line.partition(":")
            current[key.strip()] = value.strip()
    if current:
        records.append(current)
    return [r for r in records if "processor" in r]


class ProbeCase(unittest.TestCase):
    KEYS = []

    def parse(self, stdout, stderr, status):
        """Checks the convention and returns the values in order."""
        self.assertEqual(status, 1, "exit status after the last line")
        self.assertEqual(stderr, "")
        self.assertTrue(stdout.endswith("\n"), repr(stdout))
        lines = stdout.split("\n")[:-1]
        self.assertEqual(len(lines), len(self.KEYS), repr(stdout))
        values = []
        for line, key in zip(lines, self.KEYS):
            match = re.fullmatch(re.escape(key) + "=" + INTEGER, line)
            self.assertIsNotNone(match, "line %r for key %s" % (line, key))
            values.append(int(match.group(1)))
        return values


class CPUProbeTest(ProbeCase):
    KEYS = ["CPU_SPEED_MHZ", "CPU_PHYSICAL_CPUS", "CPU_LOGICAL_CPUS"]

    def check_against_machine(self, arguments):
        before = cpuinfo_records()
        speed, physical, logical = self.parse(*run(*arguments))
        after = cpuinfo_records()

        # KWSys as shipped with VTK 9.1 counts every processor the kernel
        # lists as logical and the cores of all packages as physical.
        self.assertEqual(logical, len(before))
        nproc = subprocess.run(["nproc", "--all"], capture_output=True, text=True, check=True)
        self.assertEqual(logical, int(nproc.stdout))
        packages = {r["physical id"]: int(r["cpu cores"]) for r in before
                    if "physical id" in r and "cpu cores" in r}
        if packages:
            self.assertEqual(physical, sum(packages.values()))
        else:
            self.assertTrue(1 <= physical <= logical, physical)

        # The clock is a processor's "cpu MHz", truncated; it may move
        # between readings, so any value seen around the run will do.
        seen = [float(r["cpu MHz"]) for r in before + after if "cpu MHz" in r]
        if seen:
            self.assertTrue(math.trunc(min(seen)) <= speed <= math.trunc(max(seen)),
                            "%d MHz outside %s" % (speed, sorted(set(seen))))
        else:
            self.assertGreaterEqual(speed, 0)

    def test_report_matches_machine(self):
        self.check_against_machine([])

    def test_arguments_are_ignored(self):
        self.check_against_machine(EXTRA_ARGUMENTS)


class MemoryProbeTest(ProbeCase):
    KEYS = ["PHYSICAL_MEMORY_MB"]

    def test_report_matches_machine(self):
        with open("/proc/meminfo") as f:
            total_kb = int(re.search(r"^MemTotal:\s+([0-9]+) kB$", f.read(), re.M).group(1))
        expected = total_kb * 1024 // 1048576  # MiB, rounded down
        for arguments in ([], EXTRA_ARGUMENTS):
            with self.subTest(arguments=arguments):
                self.assertEqual(self.parse(*run(*arguments)), [expected])


class FlopsProbeTest(ProbeCase):
    KEYS = ["CPU_MIPS", "CPU_MFLOPS"]

    def test_one_full_run(self):
        mips, mflops = self.parse(*run())
        self.assertGreater(mips, 0)
        self.assertGreater(mflops, 0)


if __name__ == "__main__":
    PROGRAM, name = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], name + "Test"], verbosity=2)
