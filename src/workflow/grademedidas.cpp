/*
 * Turns an exam kind into the plain values the exam screen is painted from, with no widget
 * involved. LeiauteTelaPorTipo combines the kind with the caller's options and embeds the grid
 * that LeiauteGradeMedidas builds for the same kind. A kind with no branch of its own keeps the
 * defaults of the header, so a column index of -1 means the grid lacks that column.
 * CorClasseMediaHoraria stands apart and maps the text of an hourly class to a fill.
 */
#include "workflow/grademedidas.h"

#include "store/tipoexame.h"

namespace {
QList<TColunaGrade> Colunas(std::initializer_list<TColunaGrade> c) { return QList<TColunaGrade>(c); }
} // namespace

TLeiauteGradeMedidas LeiauteGradeMedidas(int tipoExame)
{
    TLeiauteGradeMedidas g;
    const TColunaGrade dia{QStringLiteral("Dia")}, hora{QStringLiteral("Hora"), 38}, valida{QStringLiteral("Válida")},
        marcador{QString(), 0};
    const QList<TColunaGrade> valores = Colunas({{QStringLiteral("PAS"), 35},
                                                 {QStringLiteral("PAD"), 35},
                                                 {QStringLiteral("PAM"), 35},
                                                 {QStringLiteral("PP"), 35},
                                                 {QStringLiteral("FP"), 35}});
    // The indexes set in each case are positions in the list appended just above them, counted
    // from 0, so adding or moving a column means renumbering them. For MAPA, Dia and Hora take 0
    // and 1, the five values 2 to 6, Válida 7, Nota 8 and the marker 9.
    switch (tipoExame) {
    case ExameMAPA:
    case ExameMAPATC:
        g.colunas << dia << hora << valores << valida << TColunaGrade{QStringLiteral("Nota"), 300} << marcador;
        g.colunaPAS = 2;
        g.colunaPAD = 3;
        g.colunasCaixa = {7};
        g.colunaMarcador = 9;
        break;
    case ExameMAPATR:
        g.colunas << dia << hora << valida << TColunaGrade{QStringLiteral("Nota"), 300} << marcador;
        // Without the five value columns Válida moves up from 7 to 2, and colunaPAS and colunaPAD
        // stay at -1.
        g.colunasCaixa = {2};
        g.colunaMarcador = 4;
        break;
    case ExameMRPA:
        g.colunas << dia << hora << valores << TColunaGrade{QStringLiteral("MAM"), 35}
                  << TColunaGrade{QStringLiteral("Arritmia"), 40} << valida << TColunaGrade{QStringLiteral("Nota"), 290}
                  << marcador;
        g.colunaPAS = 2;
        g.colunaPAD = 3;
        g.colunasCaixa = {7, 8, 9};
        g.colunaMarcador = 11;
        break;
    default:
        break;
    }
    return g;
}

TLeiauteTela LeiauteTelaPorTipo(int tipoExame, bool unificarPeriodos, bool metodoTornozelo, bool podeVerMedidas)
{
    TLeiauteTela l;
    l.tipo = tipoExame;
    l.intervalo = tipoExame == ExameMRPA || EhTipoAmbulatorial(tipoExame);
    l.legendaDataInicial = l.intervalo ? QStringLiteral("Data Inicial :") : QStringLiteral("Data :");
    l.protocoloHabilitado = tipoExame != ExameMAPATC;
    l.ambulatorial = EhTipoAmbulatorial(tipoExame);
    l.imagensITB = tipoExame == ExameITB;
    l.grade = LeiauteGradeMedidas(tipoExame);
    if (l.intervalo) {
        const QString max = QStringLiteral("Max."), med = QStringLiteral("Med."), min = QStringLiteral("Min.");
        l.titulosEstatisticas = {QString(), QStringLiteral("PAS"), QStringLiteral("PAD"), QStringLiteral("PAM"),
                                 QStringLiteral("FP"), QStringLiteral("PP")};
        l.titulosResumo = {QStringLiteral("Períodos")};
        for (int i = 0; i < 4; ++i)
            l.titulosResumo << max << med << min;
        // Fourteen titles in all: the period name, four triples of Max., Med. and Min., and one
        // Med. alone.
        l.titulosResumo << med;
        l.titulosDescenso = {QString(), QStringLiteral("PAS"), QStringLiteral("PAD"), QStringLiteral("PAM"),
                             QStringLiteral("FP")};
        l.titulosCarga = {QStringLiteral("Períodos"), QStringLiteral("PAS"), QStringLiteral("PAD")};
        // Outside this block the flag stays false, whatever the user may view.
        l.gruposEstatisticas = podeVerMedidas;
    }
    if (l.ambulatorial) {
        // Only the ambulatory kinds heed unificarPeriodos; the home exam below enables new periods
        // regardless of it.
        l.novoPeriodoHabilitado = !unificarPeriodos;
        l.legendaTipoMedida = QStringLiteral("Medida feita no período de SONO");
        l.legendaLimite = QStringLiteral("Limite PAS");
        l.corLegendaPAM = QColor(0xC0, 0xDC, 0xC0);
        l.corLegendaLimite = QColor(0x00, 0x00, 0xFF);
        l.limitePontilhado = true;
        l.legendaSonoVisivel = true;
    } else if (tipoExame == ExameMRPA) {
        l.novoPeriodoHabilitado = true;
        l.legendaTipoMedida = QStringLiteral("Medida feita no consultório");
        l.legendaLimite = QStringLiteral("Limite PAS - PAD");
        l.corLegendaPAM = QColor(Qt::black);
        l.corLegendaLimite = QColor(Qt::black);
        // No dipping on a home exam: the pop-up's loads move up to its place
        // and the pop-up loses that height.
        l.descensoPopupVisivel = false;
        // The loads go from 349 up to 251, and the height falls from 516 to 428.
        l.topoCargasPopup = kTopoDescensoPopup;
        l.alturaPopup = kAlturaPopupResumo - kAlturaDescensoPopup;
    } else if (tipoExame == ExameITB) {
        l.metodoTornozelo = metodoTornozelo;
        l.legendaMetodo = metodoTornozelo ? QStringLiteral("Método MAM") : QStringLiteral("Método Doppler");
    }
    return l;
}

QColor CorClasseMediaHoraria(const QString& texto)
{
    if (texto == QLatin1String("1"))
        return QColor(0xFF, 0x00, 0x00);
    if (texto == QLatin1String("2"))
        return QColor(0x00, 0x00, 0xFF);
    if (texto == QLatin1String("3"))
        return QColor(0x00, 0x80, 0x00);
    // The match is exact, so an empty text or a digit with a blank beside it ends here.
    return QColor(Qt::white);
}
