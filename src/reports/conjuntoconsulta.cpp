/*
 * Copies a query model row by row into an in-memory set, taking the values in the order of Campos.
 * An empty query gives a set with fields but no rows.
 */
#include "reports/conjuntoconsulta.h"

#include "store/modelos.h"

std::shared_ptr<const TConjuntoDados> ConjuntoDaConsulta(const TModeloConsulta& consulta)
{
    const QStringList campos = consulta.Campos();
    auto conjunto = std::make_shared<TConjuntoDadosMemoria>(campos);
    for (int linha = 0; linha < consulta.Quantidade(); ++linha) {
        QVariantList valores;
        valores.reserve(campos.size());
        for (const QString& campo : campos)
            valores.append(consulta.Valor(linha, campo));
        conjunto->Acrescenta(valores);
    }
    return conjunto;
}
