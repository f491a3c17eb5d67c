#pragma once
// A prepared report: sheets with everything resolved (texts evaluated,
// bands repeated and stretched, pages broken), ready for any painter or
// export. Coordinates are report pixels (96 per inch) from the sheet's
// top-left corner.
#include "platform/report/modelo.h"

#include <QTextDocument>
#include <memory>
#include <optional>
#include <vector>

struct TItemPronto {
    enum class TTipo { Texto, TextoRico, Imagem, Desenho, Forma, Linha };
    TTipo tipo = TTipo::Texto;
    QString nome;
    QRectF ret;
    std::optional<QRectF> recorte;  // part of a band split over sheets
    QColor fundo;
    QColor cor = Qt::black;
    double espessura = 1;
    int bordas = 0;
    // Texto and TextoRico: laid out at the item's width.
    std::shared_ptr<QTextDocument> documento;
    Qt::Alignment vertical = Qt::AlignTop;
    QColor corTexto = Qt::black;
    QString texto;  // plain text, for the text exports
    // Imagem / Desenho
    QImage imagem;
    std::shared_ptr<QPicture> desenho;
    QSizeF tamanhoDesenho;
    TFigura::TAjuste ajuste = TFigura::TAjuste::Proporcional;
    TForma::TFormato formato = TForma::TFormato::Retangulo;
};

struct TPaginaPronta {
    QSizeF tamanhoMm;
    QList<TItemPronto> itens;
    QSizeF TamanhoPx() const { return {MmParaPx(tamanhoMm.width()), MmParaPx(tamanhoMm.height())}; }
};

struct TDocumentoPronto {
    std::vector<TPaginaPronta> paginas;
};
