#pragma once
// The statistics page, the period editor and the summary pop-up as texts:
// what the exam controller writes into each control, by the control's
// name, so tests read a page as a table and the widgets only copy it.
// Also the hot area of the summary pop-up, a rule of geometry alone.
#include "exam/valorcalculado.h"
#include "platform/datahora.h"
#include "workflow/grademedidas.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class TExameMRPA;

// The statistics page (sheet pTabSheetEstatisticas with its five tabs).
struct TConteudoEstatisticas {
    // Edits and labels: control name -> text. A control not listed is empty.
    QMap<QString, QString> textos;
    // Groups the page shows or hides: name -> shown. A group not listed
    // keeps its state.
    QMap<QString, bool> visiveis;
    // pStringGridEstatisticaPrincipal: row 0 in 'titulos', column widths
    // in 'larguras'.
    TConteudoGrade principal;
    // pStringGridMediaHoraria.
    TConteudoGrade mediaHoraria;
    // pGridDescensoAcenso: rows 1 (dipping) and 2 (morning surge).
    TConteudoGrade descenso;
    QString Texto(const QString& nome) const { return textos.value(nome); }
};

// The statistics page as the exam controller reaches it.
class TTelaEstatisticas : public TTelaFluxo {
public:
    virtual void MostraEstatisticas(const TConteudoEstatisticas& conteudo) = 0;
};

// The period editor of the periods page (pTabSheetPeriodos).
struct TEditorPeriodo {
    QString nome;                  // pEditNomePeriodo
    QString horaInicial, horaFinal; // pEditHoraInicial, pEditHoraFinal ("hh:mm")
    // pEditInformaLimiteMaiorPAS, …MenorPAS, …MaiorPAD, …MenorPAD, …MaiorFC, …MenorFC
    QString maiorPAS, menorPAS, maiorPAD, menorPAD, maiorFC, menorFC;
    QString intervalo;   // pComboIntervalos: the chosen description (empty: none)
    int tipo = -1;       // pComboBoxTipoPeriodo: 0 awake, 1 asleep, -1 none
    bool bip = false;    // pBipPeriodo
    // Name, times, interval, type and beep may be changed (not the total period).
    bool habilitado = false;
    // The exam has fewer than two periods: the grid keeps its header only.
    bool semPeriodos = true;
    bool operator==(const TEditorPeriodo&) const = default;
};

// The lists of the periods page: the interval descriptions of the
// database and the library periods that may be added.
struct TListasPeriodos {
    QStringList intervalos;   // pComboIntervalos
    QStringList biblioteca;   // pComboBoxSelecionaNovoPeriodo
};

class TTelaPeriodos : public TTelaFluxo {
public:
    virtual void MostraEditorPeriodo(const TEditorPeriodo& editor) = 0;
    virtual TEditorPeriodo PegaEditorPeriodo() const = 0;
    virtual void AjustaListasPeriodos(const TListasPeriodos& listas) = 0;
    // The current row of pStringGridPeriodos (row 1 is the total period).
    virtual int PegaLinhaPeriodo() const = 0;
};

// The summary pop-up TpFrmPopupResumo.
struct TConteudoResumo {
    // pEditTotalMedidasResumo, pEditPercentualMedidasValidasResumo,
    // pEditTempoGravacaoResumo, PASMediaPeriodoTotal, PADMediaPeriodoTotal,
    // PPMediaPeriodoTotal.
    QMap<QString, QString> textos;
    TConteudoGrade titulos;      // pGridTituloEstatisticas
    TConteudoGrade estatisticas; // pGridEstatisticasResumo
    TConteudoGrade descenso;     // pGridDescensoAcenso
    TConteudoGrade cargas;       // pGridCargaPressorica
    // The dipping group has a place (ambulatory exams).
    bool descensoVisivel = true;
    QString Texto(const QString& nome) const { return textos.value(nome); }
};

// The resident summary pop-up as the workflow reaches it.
class TPopupResumoFluxo {
public:
    virtual ~TPopupResumoFluxo() = default;
    virtual void Preenche(const TConteudoResumo& conteudo) = 0;
    virtual void Mostra() = 0;
    virtual void Esconde() = 0;
};
// Set at start by the program (null: the pop-up is only filled in the controller).
extern TPopupResumoFluxo* pPopupResumoFluxo;

// A value that is not available in the pop-up (wider than the page's).
inline const QString kSemValorResumo = QStringLiteral(" ---- ");

// The per-period grids shared by the statistics page's summary and the
// pop-up: every period's maximum, mean and minimum and its loads above
// the limits, with the total period's means.
TGradesPeriodos MontaGradesResumo(const TExameMRPA& exame);

// Recording time "%d hs %d min." of a span in days (either order).
QString TextoTempoGravacao(TDateTime inicio, TDateTime fim);

// The hot area of the summary pop-up in screen coordinates: the total
// means group of the side channel as it lies on the screen. A hidden group
// has no area (its geometry is a stale one), which the caller checks.
struct TAreaResumo {
    int esquerda = 0, direita = 0, topo = 0, base = 0;
    // Strictly inside.
    bool Contem(QPoint p) const { return p.x() > esquerda && p.x() < direita && p.y() > topo && p.y() < base; }
};
TAreaResumo AreaPopupResumo(const QRect& grupoNaTela);
// Exam kinds whose summary follows the mouse: MAPA and MRPA always, MAPA TC
// only while the main window is not minimised.
bool ResumoSegueMouse(int tipoExame, bool minimizada);

namespace paginas {
inline constexpr char Estatisticas[] = "pTabSheetEstatisticas";
} // namespace paginas
