"""The tracker replay server as its clients see it, on 127.0.0.1.

  check_replay_server.py SERVER

1. A recording with two devices, metadata and an out-of-view stretch comes
   back with every pose exact: with --status the stretch as header version 2
   TRANSFORMs whose metadata says OUT_OF_VIEW, with --gaps not at all.
2. 300 clients that come and go leave no thread behind.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def start(server, *args):
    p = subprocess.Popen([server, "--port", "0", "--until-stdin-closes", *args],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = p.stdout.readline()
    if not line.startswith("port "):
        fail("the server printed %r" % line)
    return p, int(line.split()[1])


def read_exactly(s, n):
    out = b""
    while len(out) < n:
        got = s.recv(n - len(out))
        if not got:
            fail("the server closed after %d of %d bytes" % (len(out), n))
        out += got
    return out


def messages(port, count):
    """The first count messages a client gets: (version, type, device, floats, metadata)."""
    s = socket.create_connection(("127.0.0.1", port), timeout=10)
    out = []
    while len(out) < count:
        header = read_exactly(s, 58)
        version, = struct.unpack(">H", header[:2])
        kind = header[2:14].rstrip(b"\0").decode()
        device = header[14:34].rstrip(b"\0").decode()
        size, = struct.unpack(">Q", header[42:50])
        body = read_exactly(s, size)
        meta = {}
        if version == 2:
            ext, mh, ms, _ = struct.unpack(">HHII", body[:12])
            content = body[ext:size - mh - ms]
            n, = struct.unpack(">H", body[size - mh - ms:][:2])
            entries = [struct.unpack(">HHI", body[size - mh - ms + 2 + 8 * i:][:8]) for i in range(n)]
            at = size - ms
            for k, _, v in entries:
                meta[body[at:at + k].decode()] = body[at + k:at + k + v].decode()
                at += k + v
        else:
            content = body
        out.append((version, kind, device, struct.unpack(">12f", content), meta))
    s.close()
    return out


def recording(path):
    # Rows: seconds, device, valid, the 16 entries; floats that a float holds exactly.
    rows = []
    for i in range(12):
        device = "Probe" if i % 2 == 0 else "Ref"
        valid = 0 if 4 <= i <= 7 else 1
        m = [0.6, -0.8, 0, 10.5 + i, 0.8, 0.6, 0, -3.25, 0, 0, 1, 1e6 / 1024, 0, 0, 0, 1]
        rows.append((0.02 * i, device, valid, m))
    with open(path, "w") as f:
        f.write("# ostrel tracker recording 1\n# seconds device valid m00 ... m33\n")
        for t, d, v, m in rows:
            extra = " Quality=0.5" if t == 0 else ""
            f.write("%.6f %s %d %s%s\n" % (t, d, v, " ".join(repr(x) for x in m), extra))
    return rows


def expect_pose(got, row):
    m = row[3]
    want = (m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10], m[3], m[7], m[11])
    if tuple(struct.unpack(">12f", struct.pack(">12f", *want))) != got:
        fail("pose %r came back as %r" % (want, got))


def main():
    server = sys.argv[1]
    work = tempfile.mkdtemp(prefix="replay-")
    path = os.path.join(work, "session.trk")
    rows = recording(path)

    p, port = start(server, path)
    got = messages(port, len(rows))
    for row, (version, kind, device, pose, meta) in zip(rows, got):
        if kind != "TRANSFORM" or device != row[1]:
            fail("%s %s instead of TRANSFORM %s" % (kind, device, row[1]))
        expect_pose(pose, row)
        if row[2] == 0 and (version != 2 or meta.get("TransformStatus") != "OUT_OF_VIEW"):
            fail("an out-of-view pose came as version %d with %r" % (version, meta))
        if row[2] == 1 and meta.get("TransformStatus"):
            fail("a valid pose came with %r" % meta)
    if got[0][4] != {"Quality": "0.5"}:
        fail("the recorded metadata came back as %r" % got[0][4])
    p.stdin.close()
    p.wait(10)

    p, port = start(server, "--gaps", path)
    kept = [r for r in rows if r[2] == 1]
    got = messages(port, len(kept))
    for row, (_, _, device, pose, _) in zip(kept, got):
        if device != row[1]:
            fail("--gaps sent %s where %s was due" % (device, row[1]))
        expect_pose(pose, row)

    # Clients that come and go: their threads are joined, their stacks given back.
    def status(key):
        with open("/proc/%d/status" % p.pid) as f:
            return int([l for l in f if l.startswith(key + ":")][0].split()[1])
    before = status("VmSize")
    for _ in range(300):
        s = socket.create_connection(("127.0.0.1", port), timeout=10)
        read_exactly(s, 58)
        s.close()
    for _ in range(100):
        if status("Threads") <= 3 and status("VmSize") - before < 65536:
            break
        time.sleep(0.05)
    if status("Threads") > 3 or status("VmSize") - before >= 65536:
        fail("after 300 clients: %d threads, address space %d kB larger"
             % (status("Threads"), status("VmSize") - before))
    p.stdin.close()
    p.wait(10)
    os.remove(path)
    os.rmdir(work)
    print("replay server ok")


main()
