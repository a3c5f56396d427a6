#pragma once

// Chooses X11 for a Wayland session that also offers it (Xwayland), unless
// the user chose a platform (QT_QPA_PLATFORM): a Wayland client cannot place
// its own window, and a compositor puts a new one where it likes, centred or
// in a corner of its choosing. Where no X11 is offered, Qt's own choice
// stands, and the window runs on Wayland. Called before the application
// object is made.
void PreferX11WhereOffered();
