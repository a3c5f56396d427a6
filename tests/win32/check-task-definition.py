#!/usr/bin/env python3
"""Checks task definitions against the Task Scheduler 1.2 schema as a strict,
validating reader would: the order that the schema's sequences fix, which
children each element may have and how often, the type of every value, and
the keys between the principal and the actions. Windows' own import is more
lenient (it takes a trigger's StartBoundary after its Repetition), so what it
accepts proves nothing here.

Each file must also be in the encoding its XML declaration names, with the
byte order mark that encoding calls for; given several files, they must hold
the same task.

Usage: check-task-definition.py FILE...
Prints one line for each fault found and exits with their number."""

import re
import sys
import xml.etree.ElementTree as ElementTree

NAMESPACE = "http://schemas.microsoft.com/windows/2004/02/mit/task"

# --- Content models, as the schema's complex types define them ---
# ("sequence", [names]): in that order, each at most once.
# ("all", {names}): in any order, each at most once.
# ("choice", {names}, most): any of them, in any order, at most `most` in all.
TRIGGER_BASE = ["Enabled", "StartBoundary", "EndBoundary", "Repetition", "ExecutionTimeLimit"]
MODELS = {
    "Task": ("all", {"RegistrationInfo", "Triggers", "Settings", "Data", "Principals", "Actions"}),
    "RegistrationInfo": ("all", {"URI", "SecurityDescriptor", "Source", "Date", "Author",
                                 "Version", "Description", "Documentation"}),
    "Triggers": ("choice", {"BootTrigger", "RegistrationTrigger", "IdleTrigger", "TimeTrigger",
                            "EventTrigger", "LogonTrigger", "SessionStateChangeTrigger",
                            "CalendarTrigger"}, 48),
    # Each trigger type extends the base type's sequence with its own.
    "TimeTrigger": ("sequence", TRIGGER_BASE + ["RandomDelay"]),
    "LogonTrigger": ("sequence", TRIGGER_BASE + ["UserId", "Delay"]),
    "BootTrigger": ("sequence", TRIGGER_BASE + ["Delay"]),
    "Repetition": ("all", {"Interval", "Duration", "StopAtDurationEnd"}),
    "Principals": ("sequence", ["Principal"]),
    "Principal": ("all", {"UserId", "LogonType", "GroupId", "DisplayName", "RunLevel",
                          "ProcessTokenSidType", "RequiredPrivileges"}),
    "Settings": ("all", {"AllowStartOnDemand", "RestartOnFailure", "MultipleInstancesPolicy",
                         "DisallowStartIfOnBatteries", "StopIfGoingOnBatteries",
                         "AllowHardTerminate", "StartWhenAvailable", "NetworkProfileName",
                         "RunOnlyIfNetworkAvailable", "WakeToRun", "Enabled", "Hidden",
                         "DeleteExpiredTaskAfter", "IdleSettings", "NetworkSettings",
                         "ExecutionTimeLimit", "Priority", "RunOnlyIfIdle",
                         "UseUnifiedSchedulingEngine", "DisallowStartOnRemoteAppSession"}),
    "IdleSettings": ("all", {"Duration", "WaitTimeout", "StopOnIdleEnd", "RestartOnIdle"}),
    "Actions": ("choice", {"Exec", "ComHandler", "SendEmail", "ShowMessage"}, 32),
    "Exec": ("all", {"Command", "Arguments", "WorkingDirectory"}),
}
# Children without which an element is invalid (minOccurs 1).
REQUIRED = {"Task": {"Actions"}, "Repetition": {"Interval"}, "Exec": {"Command"}}

# --- Simple types ---
DURATION = re.compile(r"-?P(?=\d|T\d)(\d+Y)?(\d+M)?(\d+D)?(T(?=\d)(\d+H)?(\d+M)?(\d+(\.\d+)?S)?)?")
DATE_TIME = re.compile(r"-?\d{4,}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)?")


def is_boolean(text):
    return text in ("true", "false", "1", "0")


def duration_seconds(text):
    match = DURATION.fullmatch(text)
    if not match:
        return None
    years, months, days, _, hours, minutes, seconds, _ = (match.group(i) for i in range(1, 9))
    number = lambda part: float(part[:-1]) if part else 0.0  # noqa: E731
    return ((number(years) * 365 + number(months) * 30 + number(days)) * 86400
            + number(hours) * 3600 + number(minutes) * 60 + number(seconds))


def duration_at_least(least_seconds):
    return lambda text: (duration_seconds(text) or -1) >= least_seconds


def one_of(*values):
    return lambda text: text in values


def non_empty(text):
    return len(text) > 0


BOOLEANS = ["Enabled", "StopAtDurationEnd", "AllowStartOnDemand", "DisallowStartIfOnBatteries",
            "StopIfGoingOnBatteries", "AllowHardTerminate", "StartWhenAvailable",
            "RunOnlyIfNetworkAvailable", "WakeToRun", "Hidden", "RunOnlyIfIdle", "StopOnIdleEnd",
            "RestartOnIdle"]
TYPES = {name: ("boolean", is_boolean) for name in BOOLEANS}
TYPES.update({
    "StartBoundary": ("dateTime", DATE_TIME.fullmatch),
    "EndBoundary": ("dateTime", DATE_TIME.fullmatch),
    "Date": ("dateTime", DATE_TIME.fullmatch),
    "ExecutionTimeLimit": ("duration", lambda text: duration_seconds(text) is not None),
    "Delay": ("duration", lambda text: duration_seconds(text) is not None),
    "RandomDelay": ("duration", lambda text: duration_seconds(text) is not None),
    "DeleteExpiredTaskAfter": ("duration", lambda text: duration_seconds(text) is not None),
    # Repetition's interval lies between a minute and 31 days.
    "Interval": ("duration from PT1M to P31D",
                 lambda text: 60 <= (duration_seconds(text) or -1) <= 31 * 86400),
    "Duration": ("duration of PT1M or more", duration_at_least(60)),
    "WaitTimeout": ("duration of PT1M or more", duration_at_least(60)),
    "MultipleInstancesPolicy": ("multipleInstancesPolicyType",
                                one_of("Parallel", "Queue", "IgnoreNew", "StopExisting")),
    "LogonType": ("logonType",
                  one_of("S4U", "Password", "InteractiveToken", "InteractiveTokenOrPassword")),
    "RunLevel": ("runLevelType", one_of("LeastPrivilege", "HighestAvailable")),
    "Priority": ("priorityType (0 to 10)",
                 lambda text: text.isdigit() and 0 <= int(text) <= 10),
    "UserId": ("nonEmptyString", non_empty),
    "Command": ("pathType", non_empty),
    "WorkingDirectory": ("pathType", non_empty),
})


def local_name(element):
    namespace, _, name = element.tag.rpartition("}")
    if namespace.lstrip("{") != NAMESPACE:
        return None
    return name


class Checker:
    def __init__(self, path):
        self.path = path
        self.faults = []

    def fault(self, where, what):
        self.faults.append(f"{self.path}: {where}: {what}")

    def check_children(self, element, where):
        name = local_name(element)
        children = list(element)
        names = [local_name(child) for child in children]
        for child, child_name in zip(children, names):
            if child_name is None:
                self.fault(where, f"{child.tag} is not in the Task Scheduler's namespace")
        model = MODELS.get(name)
        if model is None:
            if children:
                self.fault(where, f"{name} may hold no elements, holds {names}")
            return
        kind, allowed = model[0], model[1]
        for child_name in names:
            if child_name not in allowed:
                self.fault(where, f"{child_name} is no child of {name}")
        if kind == "choice":
            if len(names) > model[2]:
                self.fault(where, f"{name} holds {len(names)} elements, at most {model[2]}")
        else:
            for child_name in set(names):
                if names.count(child_name) > 1:
                    self.fault(where, f"{child_name} appears {names.count(child_name)} times")
        if kind == "sequence":
            known = [n for n in names if n in allowed]
            expected = sorted(known, key=allowed.index)
            if known != expected:
                self.fault(where, f"{name}'s children are in the order {known}; "
                                  f"the schema's sequence wants {expected}")
        for needed in REQUIRED.get(name, ()):
            if needed not in names:
                self.fault(where, f"{name} lacks {needed}")
        for child, child_name in zip(children, names):
            if child_name is not None:
                self.check_element(child, f"{where}/{child_name}")

    def check_element(self, element, where):
        name = local_name(element)
        if name in TYPES and not list(element):
            type_name, valid = TYPES[name]
            text = (element.text or "").strip()
            if not valid(text):
                self.fault(where, f"'{text}' is no {type_name}")
        self.check_children(element, where)

    def check_keys(self, task):
        # PrincipalKey: every principal has an id, unique; ContextKeyRef: the
        # actions' context names one of them.
        ids = [principal.get("id") for principal in task.iterfind(
            f"{{{NAMESPACE}}}Principals/{{{NAMESPACE}}}Principal")]
        if None in ids:
            self.fault("Task/Principals", "a principal has no id (PrincipalKey)")
        if len(set(ids)) != len(ids):
            self.fault("Task/Principals", f"principal ids repeat: {ids} (PrincipalKey)")
        for actions in task.iterfind(f"{{{NAMESPACE}}}Actions"):
            context = actions.get("Context")
            if context is not None and context not in ids:
                self.fault("Task/Actions", f"Context '{context}' names no principal "
                                           f"(ContextKeyRef), principals: {ids}")

    def check(self, data):
        self.check_encoding(data)
        try:
            task = ElementTree.fromstring(data)
        except ElementTree.ParseError as error:
            self.fault("document", f"not well-formed: {error}")
            return None
        if local_name(task) != "Task":
            self.fault("document", f"the root is {task.tag}, not the Task Scheduler's Task")
            return None
        version = task.get("version")
        if version is not None and not re.fullmatch(r"\d+\.\d+", version):
            self.fault("Task", f"version '{version}' is no versionType")
        self.check_element(task, "Task")
        self.check_keys(task)
        return task

    def check_encoding(self, data):
        marks = {b"\xff\xfe": "UTF-16", b"\xfe\xff": "UTF-16", b"\xef\xbb\xbf": "UTF-8"}
        mark = next((encoding for bom, encoding in marks.items() if data.startswith(bom)), None)
        if mark == "UTF-16":
            head = data[2:].decode("utf-16-le" if data[:2] == b"\xff\xfe" else "utf-16-be")
        else:
            try:
                head = data.decode("utf-8-sig")
            except UnicodeDecodeError:
                self.fault("document", "neither UTF-16 with a byte order mark nor UTF-8")
                return
        declaration = re.match(r'<\?xml[^>]*encoding="([^"]+)"', head)
        declared = declaration.group(1).upper() if declaration else "UTF-8"
        actual = mark or "UTF-8"
        if declared != actual:
            self.fault("document", f"declares {declared} but is {actual}")
        if actual == "UTF-16" and mark is None:
            self.fault("document", "UTF-16 without a byte order mark")


def canonical(element):
    """The task as a tree of names, attributes and trimmed texts."""
    return (element.tag, sorted(element.attrib.items()), (element.text or "").strip(),
            [canonical(child) for child in element])


def main(paths):
    faults = []
    tasks = []
    for path in paths:
        with open(path, "rb") as file:
            checker = Checker(path)
            tasks.append((path, checker.check(file.read())))
        faults += checker.faults
    parsed = [(path, task) for path, task in tasks if task is not None]
    for path, task in parsed[1:]:
        if canonical(task) != canonical(parsed[0][1]):
            faults.append(f"{path}: holds another task than {parsed[0][0]}")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{len(paths)} task definition(s) as the schema wants them")
    return len(faults)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
