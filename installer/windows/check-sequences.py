#!/usr/bin/env python3
"""Checks the order of a built Windows Installer package's actions, where a
wrong number costs a till its program or its task and nothing else shows it:

- every deferred custom action has a rollback partner, named after it with
  "Rollback", with the same condition, sequenced before it, so that a failure
  after the change undoes it;
- deferred and rollback actions lie inside the installation script, between
  InstallInitialize and InstallFinalize;
- every immediate DLL action (the checks that refuse an installation) comes
  before InstallInitialize, so a refusal finds nothing changed;
- RemoveExistingProducts stands at the number the build fixed, right after
  InstallInitialize with nothing between, so the older version's removal is
  part of the new installation's transaction.

Usage: check-sequences.py TABLES REMOVE_EXISTING_AT
TABLES is a package (.msi, read with msiinfo) or a folder of the tables
msiinfo exports (InstallExecuteSequence.idt, CustomAction.idt). Prints each
fault found and exits with their number."""

import os
import subprocess
import sys

DEFERRED, ROLLBACK, COMMIT = 0x400, 0x100, 0x200
DLL = 0x1


def table(source, name):
    """The rows of an exported table, as dictionaries by column."""
    if os.path.isdir(source):
        with open(os.path.join(source, name + ".idt"), encoding="utf-8") as file:
            text = file.read()
    else:
        text = subprocess.run(["msiinfo", "export", source, name], check=True,
                              capture_output=True, text=True).stdout
    lines = text.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def faults(source, remove_existing_at):
    sequence = {row["Action"]: (int(row["Sequence"]), row["Condition"])
                for row in table(source, "InstallExecuteSequence")}
    types = {row["Action"]: int(row["Type"]) for row in table(source, "CustomAction")}
    found = []
    start, end = sequence["InstallInitialize"][0], sequence["InstallFinalize"][0]
    for action, kind in sorted(types.items()):
        if action not in sequence:
            continue
        at, condition = sequence[action]
        in_script = kind & DEFERRED
        if in_script and not start < at < end:
            found.append(f"{action} ({at}) lies outside the installation script "
                         f"({start} to {end})")
        if not in_script and kind & 0x3F == DLL and at > start:
            found.append(f"{action} ({at}) checks after InstallInitialize ({start}), "
                         "once things have changed")
        if in_script and not kind & (ROLLBACK | COMMIT):
            partner = action + "Rollback"
            if partner not in sequence or types.get(partner, 0) & (DEFERRED | ROLLBACK) != \
                    DEFERRED | ROLLBACK:
                found.append(f"{action} ({at}) has no rollback action {partner}")
            elif sequence[partner][0] >= at:
                found.append(f"{partner} ({sequence[partner][0]}) comes after {action} ({at})")
            elif sequence[partner][1] != condition:
                found.append(f"{partner} runs on {sequence[partner][1]!r}, "
                             f"{action} on {condition!r}")
    removal = sequence.get("RemoveExistingProducts", (None,))[0]
    if removal != remove_existing_at:
        found.append(f"RemoveExistingProducts is at {removal}, not {remove_existing_at}")
    elif not start < removal:
        found.append(f"RemoveExistingProducts ({removal}) comes before InstallInitialize "
                     f"({start}): the removal would not roll back")
    else:
        between = [a for a, (at, _) in sequence.items() if start < at < removal]
        if between:
            found.append("between InstallInitialize and RemoveExistingProducts: " +
                         ", ".join(sorted(between)))
    return found


if __name__ == "__main__":
    problems = faults(sys.argv[1], int(sys.argv[2]))
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}")
    sys.exit(len(problems))
