#pragma once
// Whether a window manager runs on the program's display: it frames the
// windows and, when one is maximised, keeps the geometry it had before as
// the one to restore.

// True when the X display has a manager that announces itself (the
// standard check window on the root window, which names itself too);
// false on any other platform (offscreen, no display).
bool HaGerenciadorJanelas();
