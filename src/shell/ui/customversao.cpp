/*
 * Sets its text once, at construction, from the program's version; the static methods hand over to
 * global functions of the same name.
 */
#include "shell/ui/customversao.h"

#include "shell/versao.h"

TCustomVersao::TCustomVersao(QWidget* owner) : QLabel(owner) { setText(TextoVersao(PegaVersao())); }

// The leading :: reaches the global function; without it the method would call itself.
QString TCustomVersao::PegaVersao() { return ::PegaVersao(); }

QString TCustomVersao::VerificaPropriedadeArquivo(const QString& arquivo, const QString& nome)
{
    return ::VerificaPropriedadeArquivo(arquivo, nome);
}
