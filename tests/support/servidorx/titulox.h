#pragma once
// A window's title as the X server holds it (_NET_WM_NAME, else WM_NAME),
// for the helpers that read the server's windows. Include after Xlib.
#include <QString>

QString TituloJanelaX(Display* d, Window w);
