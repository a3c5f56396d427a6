#!/usr/bin/env python3
"""The hold on an ending session and a shutdown, as logind and the desktop
portal see it, while the program uploads.

Usage: session_end_hold.py PROGRAM LSAN_SUPPRESSIONS

Starts two private buses, one standing in for the system bus
(DBUS_SYSTEM_BUS_ADDRESS) and one for the session bus, and on them a small
logind (org.freedesktop.login1.Manager.Inhibit, which hands out the write end
of a pipe and sees the lock released when that end is closed, as logind does)
and a small desktop portal (org.freedesktop.portal.Inhibit.Inhibit, released
by org.freedesktop.portal.Request.Close on the handle it returns). Both write
down, with the time and the caller's process, what they were asked. The
program runs against the stand-in library with a slow upload, on Qt's
offscreen platform, and the stand-in's call log gives the upload's times.

Shows: the hold is taken while the upload runs, with the program's name
and the reason the window shows, and let go of after the upload has returned,
before the program ends; a failed window that waits for the user holds
nothing; a second start while a run is going takes no hold; a portal that never
answers, a logind that refuses and a session bus without a portal hold up
nothing; with no buses at all the program runs as before.
Exits 77 (skipped) when dbus-daemon or python3-dbus is missing.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PROGRAM_NAME = "Tolvex Send Data"
REASON = "Татварын ерөнхий газарт гүйлгээг илгээж байна. Түр хүлээнэ үү ... "
UPLOAD_MS = 4000


def now_us():
    return time.time_ns() // 1000


# --- The stand-in services, run as `session_end_hold.py --serve ...`. ---

def serve(system_address, session_address, events_path, behaviour):
    import dbus
    import dbus.mainloop.glib
    import dbus.service
    from gi.repository import GLib

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    events = open(events_path, "a", buffering=1, encoding="utf-8")

    def note(*fields):
        events.write("\t".join(str(f) for f in (now_us(),) + fields) + "\n")

    def process_of(bus, sender):
        return int(bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                     "s", [sender]))

    system = dbus.bus.BusConnection(system_address)
    session = dbus.bus.BusConnection(session_address)

    class Logind(dbus.service.Object):
        @dbus.service.method("org.freedesktop.login1.Manager", in_signature="ssss",
                             out_signature="h", sender_keyword="sender")
        def Inhibit(self, what, who, why, mode, sender=None):
            pid = process_of(system, sender)
            if behaviour == "refusing":
                note("lock-refused", pid)
                raise dbus.exceptions.DBusException(
                    "Access denied", name="org.freedesktop.DBus.Error.AccessDenied")
            read, write = os.pipe()
            note("lock-taken", pid, what, who, why, mode)

            def released(fd, condition):
                note("lock-released", pid)
                os.close(fd)
                return False

            GLib.io_add_watch(read, GLib.IO_HUP | GLib.IO_ERR, released)
            handed = dbus.types.UnixFd(write)  # a copy of its own, closed once sent
            os.close(write)
            return handed

    class Request(dbus.service.Object):
        def __init__(self, bus, path, pid):
            super().__init__(bus, path)
            self.pid = pid

        @dbus.service.method("org.freedesktop.portal.Request")
        def Close(self):
            note("portal-released", self.pid)
            self.remove_from_connection()

    class Portal(dbus.service.Object):
        count = 0

        @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}",
                             out_signature="o", sender_keyword="sender",
                             async_callbacks=("reply", "error"))
        def Inhibit(self, window, flags, options, sender=None, reply=None, error=None):
            pid = process_of(session, sender)
            note("portal-asked", pid, window, int(flags), str(options.get("reason", "")))
            if behaviour == "silent":
                return  # never answers
            Portal.count += 1
            token = sender[1:].replace(".", "_")
            path = f"/org/freedesktop/portal/desktop/request/{token}/t{Portal.count}"
            Request(session, path, pid)
            reply(dbus.ObjectPath(path))

    # Kept: a name is given up when its object goes. A refusing logind comes
    # with no portal at all.
    kept = [Logind(system, "/org/freedesktop/login1"),
            dbus.service.BusName("org.freedesktop.login1", system)]
    if behaviour != "refusing":
        kept += [Portal(session, "/org/freedesktop/portal/desktop"),
                 dbus.service.BusName("org.freedesktop.portal.Desktop", session)]
    print("ready", flush=True)
    GLib.MainLoop().run()
    del kept


# --- The test. ---

def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


class Failures:
    def __init__(self):
        self.seen = []
        self.case = ""

    def check(self, condition, what):
        if not condition:
            self.seen.append(f"{self.case}: {what}")
        return condition


def start_bus(work, name):
    socket_dir = os.path.join(work, name)
    os.mkdir(socket_dir)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                            f"--address=unix:dir={socket_dir}"],
                           stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        skip(f"dbus-daemon did not start the {name} bus")
    return bus, address


def read_events(path):
    events = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                fields = line.rstrip("\n").split("\t")
                events.append((int(fields[0]), fields[1], int(fields[2]), fields[3:]))
    return events


def read_calls(path):
    """{(function, event): microseconds} from the stand-in's call log."""
    calls = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                function, event, _thread, when = line.split()
                calls[(function, event)] = int(when)
    return calls


class Run:
    """One start of the program, with its own call log."""

    def __init__(self, work, program, env, scenario):
        self.log = os.path.join(work, f"calls-{now_us()}.log")
        self.process = subprocess.Popen(
            [program], env=dict(env, POSAPI_STANDIN=scenario, POSAPI_STANDIN_LOG=self.log))
        self.pid = self.process.pid
        self.ended = None

    def wait(self, timeout=60):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None
        self.ended = now_us()
        return status

    def calls(self):
        return read_calls(self.log)


def wait_until(condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def expect_held_over_upload(failures, events, run, portal=True):
    """The hold, during the upload until after it returned, before the end."""
    mine = [e for e in events if e[2] == run.pid]
    calls = run.calls()
    upload_start = calls.get(("sendData", "start"))
    upload_return = calls.get(("sendData", "return"))
    if not failures.check(upload_start and upload_return, f"no whole upload in {calls}"):
        return
    kinds = [e[1] for e in mine]
    expected = ["lock-taken", "lock-released"]
    if portal:
        expected += ["portal-asked", "portal-released"]
    failures.check(sorted(kinds) == sorted(expected), f"events {kinds}, expected {expected}")
    for taken, released in (("lock-taken", "lock-released"), ("portal-asked", "portal-released")):
        at = {e[1]: e for e in mine}
        if taken not in at or released not in at:
            continue
        # Asked for before the job starts, answered while it runs: the window
        # never waits for a bus.
        failures.check(at[taken][0] < upload_return, f"{taken} only after the upload returned")
        failures.check(at[released][0] >= upload_return,
                       f"{released} {(upload_return - at[released][0]) // 1000} ms before the "
                       "upload returned")
        if run.ended is not None:
            failures.check(at[released][0] <= run.ended, f"{released} only when the program ended")
    lock = [e for e in mine if e[1] == "lock-taken"]
    if lock:
        failures.check(lock[0][3] == ["shutdown", PROGRAM_NAME, REASON, "block"],
                       f"logind was asked {lock[0][3]}")
    asked = [e for e in mine if e[1] == "portal-asked"]
    if asked:
        failures.check(asked[0][3][1:] == ["1", REASON], f"the portal was asked {asked[0][3]}")


def main():
    program, suppressions = sys.argv[1], sys.argv[2]
    if not shutil.which("dbus-daemon"):
        skip("dbus-daemon is not installed")
    try:
        import dbus  # noqa: F401
        from gi.repository import GLib  # noqa: F401
    except ImportError:
        skip("python3-dbus or python3-gi is not installed")

    work = tempfile.mkdtemp(prefix="tolvex-session-end-")
    children = []
    failures = Failures()
    try:
        system_bus, system_address = start_bus(work, "system")
        session_bus, session_address = start_bus(work, "session")
        children += [system_bus, session_bus]
        events_path = os.path.join(work, "events")

        def start_services(behaviour):
            services = subprocess.Popen(
                [sys.executable, __file__, "--serve", system_address, session_address,
                 events_path, behaviour], stdout=subprocess.PIPE, text=True)
            children.append(services)
            if services.stdout.readline().strip() != "ready":
                sys.exit("FAIL: the stand-in logind and portal did not start")
            return services

        def scenario(name, accepted):
            path = os.path.join(work, name + ".json")
            reply = '{"success": true}' if accepted else '{"success": false, "errorCode": 104}'
            with open(path, "w", encoding="utf-8") as out:
                out.write(f'{{"sendData": {{"reply": {reply}, "delayMs": {UPLOAD_MS}}}}}')
            return path

        sent = scenario("sent", True)
        refused = scenario("refused", False)
        tsan = os.environ.get("TSAN_OPTIONS", "")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen",
                   DBUS_SYSTEM_BUS_ADDRESS=system_address,
                   DBUS_SESSION_BUS_ADDRESS=session_address,
                   LSAN_OPTIONS=f"print_suppressions=0:suppressions={suppressions}",
                   TSAN_OPTIONS=f"{tsan} ignore_noninstrumented_modules=1")
        env.pop("DISPLAY", None)

        services = start_services("answering")

        failures.case = "sent"
        run = Run(work, program, env, sent)
        # A second start while this run uploads only raises its window: no
        # upload, so no hold.
        wait_until(lambda: any(e[2] == run.pid for e in read_events(events_path)))
        second = Run(work, program, env, sent)
        failures.check(second.wait() == 2, "a second start did not end at once with status 2")
        failures.check(run.wait() == 0, "the run did not end with status 0")
        events = read_events(events_path)
        expect_held_over_upload(failures, events, run)
        failures.check(not [e for e in events if e[2] == second.pid],
                       "the second start took a hold")

        failures.case = "failed, waiting for the user"
        run = Run(work, program, env, refused)
        released = wait_until(lambda: {"lock-released", "portal-released"} <= {
            e[1] for e in read_events(events_path) if e[2] == run.pid})
        failures.check(released, "the hold was kept while the failed window waited")
        failures.check(run.process.poll() is None, "the failed window did not wait for the user")
        time.sleep(0.5)  # nothing more is asked while it waits
        expect_held_over_upload(failures, read_events(events_path), run)
        run.process.send_signal(signal.SIGTERM)
        failures.check(run.wait() == 1, "the failed run did not end with status 1")

        failures.case = "a portal that never answers"
        services.terminate()
        services.wait()
        services = start_services("silent")
        run = Run(work, program, env, sent)
        failures.check(run.wait() == 0, "the run did not end with status 0")
        expect_held_over_upload(failures, [e for e in read_events(events_path)
                                           if e[1] != "portal-asked"], run, portal=False)

        failures.case = "logind refuses, no portal"
        services.terminate()
        services.wait()
        start_services("refusing")
        run = Run(work, program, env, sent)
        failures.check(run.wait() == 0, "the run did not end with status 0")
        failures.check(("sendData", "return") in run.calls(), "no upload")
        kinds = [e[1] for e in read_events(events_path) if e[2] == run.pid]
        failures.check(kinds == ["lock-refused"], f"events {kinds}")

        failures.case = "no buses"
        run = Run(work, program, dict(env, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={work}/none",
                                      DBUS_SESSION_BUS_ADDRESS=f"unix:path={work}/none"), sent)
        failures.check(run.wait() == 0, "the run did not end with status 0")
        calls = run.calls()
        failures.check(("sendData", "return") in calls, f"no upload: {calls}")
        failures.check(not [e for e in read_events(events_path) if e[2] == run.pid],
                       "a hold with no bus")
    finally:
        for child in reversed(children):
            child.terminate()
            child.wait()
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures.seen:
        print(f"FAIL: {failure}")
    if not failures.seen:
        print("PASS")
    return 1 if failures.seen else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--serve":
        serve(*sys.argv[2:6])
    else:
        sys.exit(main())
