#pragma once

// The resources of the installer's actions.
#define IDR_TASK_FILE 1
