#pragma once

// Whether the program's connection to its X display has broken: the server
// ended or the connection was lost. False on other platforms.
bool DisplayConnectionBroken();
