#pragma once

// What assistive tools read of the window, through Qt's accessibility: the
// window as a window named by its title; each value label and the status as
// their whole plain text, never the cut text drawn nor the tooltip's markup.
// Installed once, before the window is made.
void InstallAccessibleInterfaces();
