#pragma once
// How the bytes of a rich-text object become a QTextDocument. The rich
// text layer reads RTF when it is built in; the program may install
// another reader. Without one, HTML is read as HTML and anything else as
// plain text in code page 1252.
#include <QByteArray>
#include <QTextDocument>
#include <functional>

namespace textorico {
using TCarregador = std::function<void(const QByteArray&, QTextDocument&)>;
// An empty function restores the default reader.
void AjustaCarregador(TCarregador carregador);
void Carrega(const QByteArray& dados, QTextDocument& documento);
}
