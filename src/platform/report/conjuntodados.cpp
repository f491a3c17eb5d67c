/*
 * Finds a field's index by name, the first one when names repeat, and reads cells from rows held
 * in memory.
 */
#include "platform/report/conjuntodados.h"

int TConjuntoDados::IndiceCampo(const QString& nome) const
{
    const QStringList campos = Campos();
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TConjuntoDadosMemoria::TConjuntoDadosMemoria(QStringList campos, QList<QVariantList> linhas)
    : m_campos(std::move(campos)), m_linhas(std::move(linhas))
{
}

QVariant TConjuntoDadosMemoria::Valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size())
        return {};
    const QVariantList& l = m_linhas[linha];
    // Rows may be shorter than the field list, so a missing cell reads as an invalid QVariant, as
    // a row out of range does.
    return coluna >= 0 && coluna < l.size() ? l[coluna] : QVariant();
}
