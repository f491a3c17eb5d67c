#pragma once
#include <QString>

namespace pastas {
// Base of the shared-data folders: $PUBLIC, else $ALLUSERSPROFILE, else
// $XDG_DATA_HOME (default ~/.local/share). No trailing "/".
QString DiretorioPublico();
// Shared-data folder: $PUBLIC, else $ALLUSERSPROFILE, else $XDG_DATA_HOME
// (default ~/.local/share), then "Velantis/Pressoria/". Ends with "/".
QString DadosCompartilhados();
// A stored path at the point of use: backslashes of an older Windows-style
// value ("DB\Pressoria.GDB") become "/", and a relative path is taken from
// 'base'. New values are written with "/".
QString CaminhoLocal(const QString& armazenado, const QString& base);
// Folder of the program file, ending with "/".
QString PastaPrograma();
}
