#pragma once
// The exam screen as rules without widgets: the layout of the exam pages by
// exam kind, the texts of the measurements grid and of the period grids,
// what each cell of the measurements and hourly-means grids shows, and the
// measurements page as the exam controller reaches it. The pages only paint
// what these answer, so tests read them without a window.
#include "workflow/janelasfluxo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// Texts of a flag cell of the measurements grid.
inline const QString kCelulaSim = QStringLiteral(" ");
inline const QString kCelulaNao = QStringLiteral("  ");
// A value a period without readings shows.
inline const QString kSemValor = QStringLiteral(" ---- ");

struct TColunaGrade {
    QString titulo;
    int largura = -1; // -1 keeps the grid's default width
};

// The measurements grid of one exam kind.
struct TLeiauteGradeMedidas {
    QList<TColunaGrade> colunas;
    int colunaPAS = -1, colunaPAD = -1; // -1: no pressure columns
    QList<int> colunasCaixa;           // flag columns drawn as check boxes
    int colunaMarcador = -1;           // width 0: sleep (ambulatory) or office (home)
};
TLeiauteGradeMedidas LeiauteGradeMedidas(int tipoExame);

// A grid as texts: the header row and one row per item.
struct TConteudoGrade {
    QStringList titulos;
    QList<int> larguras; // per column, -1 keeps the default
    QList<QStringList> linhas;
    QString Texto(int linha, int coluna) const
    {
        if (linha == 0)
            return titulos.value(coluna);
        return linha - 1 < linhas.size() ? linhas.at(linha - 1).value(coluna) : QString();
    }
    bool operator==(const TConteudoGrade&) const = default;
};

// The summary pop-up's geometry of our layout: where its dipping group lies.
inline constexpr int kAlturaPopupResumo = 516;
inline constexpr int kTopoDescensoPopup = 251;
inline constexpr int kAlturaDescensoPopup = 88;
inline constexpr int kTopoCargasPopup = 349;

// What the exam pages show for one exam kind.
struct TLeiauteTela {
    int tipo = -1;
    bool intervalo = false;           // exams over a time span (0, 1, 20, 21)
    QString legendaDataInicial;       // "Data Inicial :" or "Data :"
    bool protocoloHabilitado = false; // the protocol combo (not for 21)
    bool ambulatorial = false;
    bool novoPeriodoHabilitado = false;
    QString legendaTipoMedida; // the marker's legend
    // The trend charts' legend: the mean-pressure and limit swatches, the
    // limit's caption, the sleep-limit swatch (ambulatory kinds).
    QString legendaLimite;
    QColor corLegendaPAM, corLegendaLimite;
    bool limitePontilhado = false;
    bool legendaSonoVisivel = false;
    // The side channel's statistics groups (kinds over a time span, for a
    // user who may view measurements); "Dados do Exame" otherwise.
    bool gruposEstatisticas = false;
    TLeiauteGradeMedidas grade;
    QStringList titulosEstatisticas, titulosResumo, titulosDescenso, titulosCarga;
    // The summary pop-up.
    int alturaPopup = kAlturaPopupResumo;
    bool descensoPopupVisivel = true;
    int topoCargasPopup = kTopoCargasPopup;
    // The ankle-brachial index input page.
    bool metodoTornozelo = false;
    QString legendaMetodo;
    bool imagensITB = false;
};
TLeiauteTela LeiauteTelaPorTipo(int tipoExame, bool unificarPeriodos, bool metodoTornozelo,
                                 bool podeVerMedidas = false);

// How the controller marks one cell of the measurements grid; the grid
// itself writes the text.
struct TDecisaoCelula {
    bool vermelho = false;   // red bold font (value above the period's limit)
    bool fundoVerde = false; // the row is marked (sleep or office)
    bool caixa = false;      // a check box is painted at the cell's top centre
    bool marcada = false;    // the check box is checked
};

// The fill of a class cell of the hourly-means grid ("1" red, "2" blue,
// "3" green, anything else white).
QColor CorClasseMediaHoraria(const QString& texto);

// The row commands of the measurements page.
struct TBotoesMedidas {
    bool novaVisivel = false;
    bool alterarHabilitado = false;
    bool excluirHabilitado = false;
    bool ondaVisivel = false;
};

// Rows selected in the measurements grid (grid rows, the header is row 0).
struct TSelecaoGrade {
    int topo = 0, base = 0, atual = 0;
    int Quantidade() const { return base - topo + 1; }
};

// The three period grids and the period names for the period combos.
struct TGradesPeriodos {
    QStringList nomes;
    TConteudoGrade periodos; // pStringGridPeriodos
    TConteudoGrade resumo;   // pGridEstatisticasResumo
    TConteudoGrade cargas;   // pGridCargaPressorica
    QString pasMediaTotal, padMediaTotal, ppMediaTotal;
};

// The measurements page (pTabSheetMedidas).
class TTelaMedidas : public TTelaFluxo {
public:
    virtual void MostraGradeMedidas(const TConteudoGrade& grade, const TLeiauteGradeMedidas& leiaute) = 0;
    virtual void MostraLegendaTipoMedida(const QString& legenda) = 0;
    virtual void AjustaBotoesMedidas(const TBotoesMedidas& botoes) = 0;
    virtual TSelecaoGrade PegaSelecao() const = 0;
    // pComboObservacoesMedida: its text and its items.
    virtual QString PegaObsMedida() const = 0;
    virtual void AjustaListaObsMedida(const QStringList& notas) = 0;
};

// Pages that take the period grids (the periods and statistics pages).
class TTelaGradesPeriodos {
public:
    virtual ~TTelaGradesPeriodos() = default;
    virtual void MostraGradesPeriodos(const TGradesPeriodos& grades) = 0;
};

// Pages laid out by exam kind beyond the data page (the ITB input page).
class TTelaLeiaute {
public:
    virtual ~TTelaLeiaute() = default;
    virtual void AjustaLeiauteTela(const TLeiauteTela& leiaute) = 0;
};

namespace paginas {
inline constexpr char Medidas[] = "pTabSheetMedidas";
inline constexpr char Periodos[] = "pTabSheetPeriodos";
} // namespace paginas
