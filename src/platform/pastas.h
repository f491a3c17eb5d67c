#pragma once
#include <QString>

namespace pastas {
// Base of the shared-data folders: $PUBLIC, else $ALLUSERSPROFILE, else
// $XDG_DATA_HOME (default ~/.local/share). No trailing "/".
QString DiretorioPublico();
// Shared-data folder: $PUBLIC, else $ALLUSERSPROFILE, else $XDG_DATA_HOME
// (default ~/.local/share), then "Velantis/Pressoria/". Ends with "/".
QString DadosCompartilhados();
// A stored Windows-style path ("DB\Pressoria.GDB") at the point of use:
// backslashes become "/", and a relative path is taken from 'base'.
QString CaminhoLocal(const QString& armazenado, const QString& base);
// Folder of the program file, ending with "/".
QString PastaPrograma();
}
