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
// The path of the file 'nome' directly inside 'pasta'. Raises
// std::runtime_error, with the reason in Portuguese, for a name that is
// blank, ".", "..", holds "/" or a NUL, or is longer than the file system
// takes: a name built from a patient's or a peer's text never lands
// elsewhere, nor as a file made of an extension alone.
QString CaminhoNaPasta(const QString& pasta, const QString& nome);
}
