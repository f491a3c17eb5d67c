#pragma once
// The template file: our own XML. Root <relatorio versao="1"> holding
// <variaveis><variavel nome=".." valor="literal"/></variaveis> and
// <pagina> elements; a page holds <banda> elements; a band holds <memo>,
// <textorico>, <figura>, <forma>, <linha> and <subrelatorio> (which holds
// bands). Attributes are the components' properties; a memo's text and
// the bytes of rich texts and pictures (base64) are element contents.
#include <QString>

class TRelatorio;

namespace modeloxml {
// Fills an empty report from the file; raises ERelatorio (Portuguese,
// with the line) when the file is missing or malformed.
void Carrega(TRelatorio& relatorio, const QString& caminho);
void Salva(const TRelatorio& relatorio, const QString& caminho);
// Checks names, band links and expressions of a loaded report.
void Valida(const TRelatorio& relatorio);
}
