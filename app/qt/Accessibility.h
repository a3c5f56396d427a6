#pragma once

#include <QAccessible>

#include "form/AccessibleControls.h"

// What assistive tools read of the window, through Qt's accessibility: the
// window as a window named by its title; each value label and the status as
// their whole plain text, never the cut text drawn nor the tooltip's markup.
// Installed once, before the window is made.
void InstallAccessibleInterfaces();

// The role Qt gives a role of the shared table.
QAccessible::Role QtRoleOf(design::AccessibleRole role);
