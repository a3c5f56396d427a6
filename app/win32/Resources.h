#pragma once

// The resources of the program, shared by the resource script and the code.
// The icon has the lowest number, so that Explorer takes it for the program's.
#define IDI_PROGRAM 1
#define IDR_LOGO 101
#define IDR_EMBLEM 102
#define IDR_ACCELERATORS 103
// Commands of the window beside those of its controls.
#define IDC_COPY_STATUS 201
