#pragma once
// Lays a report out into sheets: header bands at the top of every sheet,
// footer bands at the bottom, title bands once, data bands once per row
// of their dataset (filtered), detail bands per master row, child bands
// after their parent, column titles before a master band's rows and again
// on every sheet they go on to. Bands stretch with their texts; a band
// that does not fit goes to the next sheet, and one taller than a sheet is
// split between text lines.
#include "platform/report/conjuntodados.h"
#include "platform/report/documento.h"
#include "platform/report/expressao.h"

#include <QHash>
#include <functional>
#include <map>

class TRelatorio;

class TMontador : private IContextoExpressao {
public:
    explicit TMontador(const TRelatorio& relatorio);
    TDocumentoPronto Monta();

    // The largest number of sheets a report may have.
    static constexpr int kMaximoFolhas = 5000;

private:
    struct TBandaPronta {
        double altura = 0;
        QList<TItemPronto> itens;  // relative to the band's top-left corner
    };
    using TImprime = std::function<void(const TBanda&)>;

    QVariant Variavel(const QString& nome) const override;
    QVariant Campo(const QString& conjunto, const QString& campo) const override;
    QVariant Funcao(const QString& nome, const QVariantList& argumentos) const override;

    const TExpressao& Expressao(const QString& texto) const;
    bool Visivel(const TComponenteRelatorio& c) const;
    const TConjuntoDados& ConjuntoLigado(const QString& nome) const;

    void MontaPagina(const TPagina& pagina);
    void PercorreBandas(const std::vector<std::unique_ptr<TBanda>>& bandas, bool folha, const TImprime& imprime);
    void ImprimeComFilhas(const TBanda& banda, const TImprime& imprime);
    void PercorreLinhas(const TBanda& banda, const std::function<void()>& porLinha);

    TBandaPronta MontaBanda(const TBanda& banda);
    QList<TItemPronto> MontaObjeto(const TObjetoRelatorio& o, double& altura);
    QString TextoMemo(const TMemo& m) const;

    void NovaFolha();
    void FechaFolha();
    void Coloca(const TBandaPronta& banda);
    void ColocaItens(const TBandaPronta& banda);

    const TRelatorio& m_relatorio;
    mutable QHash<QString, TExpressao> m_expressoes;
    std::map<QString, int> m_linhas;  // current row of each dataset
    // Column titles of the rows being printed on the sheets; pending until
    // the first row is placed.
    struct TTitulos {
        const TBanda* banda = nullptr;
        bool pendentes = false;
    } m_titulos;
    int m_totalFolhas = 0;

    TDocumentoPronto m_doc;
    const TPagina* m_pagina = nullptr;
    double m_x0 = 0, m_y = 0, m_topoCorpo = 0, m_limite = 0, m_base = 0;
};
