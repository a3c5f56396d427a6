#pragma once

class QWidget;

// Tells the window manager what the window's frame offers, in the terms that
// window managers read from a client (the Motif hints): a border and a title,
// and moving only; no resizing, no minimise, maximise or close, so no caption
// buttons and no window menu. Called as the window is shown, before it is
// mapped: the toolkit writes its own hints when it creates the window.
void DeclareFixedFrame(QWidget& window);
