#pragma once
// The statistics page (sheet pTabSheetEstatisticas): the period chooser
// above the five tabs "Resumo", "Exame", "Período", "Todos os Períodos" and
// "Média Horária", whose contents the page builds and the main window puts
// into the inner sheets. It copies what the exam controller made
// (estatisticaspagina.h) into its controls, by name; the summary values of
// the side channel go into the main window's groups.
#include "workflow/estatisticaspagina.h"

#include <QHash>
#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class TMolduraFluxo;

class TPaginaEstatisticas : public QWidget,
                            public TTelaEstatisticas,
                            public TTelaGradesPeriodos,
                            public TTelaLeiaute {
    Q_OBJECT
public:
    // The five inner sheets, in their order.
    static constexpr std::array<const char*, 5> kAbas{"suiTabSheetResumo", "suiTabSheetResumoExame",
                                                      "suiTabSheetResumoPeriodo", "suiTabSheetTodosPeriodos",
                                                      "pTabShetMediaHoraria_Estatisticas"};

    explicit TPaginaEstatisticas(TMolduraFluxo& moldura, QWidget* pai = nullptr);

    void MostraEstatisticas(const TConteudoEstatisticas& conteudo) override;
    void MostraGradesPeriodos(const TGradesPeriodos& grades) override;
    // The title row of the period grid, by the exam's kind.
    void AjustaLeiauteTela(const TLeiauteTela& leiaute) override;

    // The contents of inner sheet 'i' (0 to 4).
    QWidget* Aba(int i) const { return m_abas.at(i); }
    // A control's text (edits and labels by name; empty for none).
    QString Texto(const QString& nome) const;
    QWidget* Controle(const QString& nome) const { return m_controles.value(nome); }

    // The chosen period: its statistics, then the charts.
    void pComboBoxPeriodoEstatisticaChange(int indice);

    QComboBox* pComboBoxPeriodoEstatistica = nullptr;
    QLabel* pLabelMostraPeriodoEstatistica = nullptr;
    QTableWidget* pStringGridEstatisticaPrincipal = nullptr;
    QTableWidget* pStringGridMediaHoraria = nullptr;
    QTableWidget* pGridDescensoAcenso = nullptr;
    QTableWidget* pGridTituloEstatisticas = nullptr;
    QTableWidget* pGridEstatisticasResumo = nullptr;
    QTableWidget* pGridCargaPressorica = nullptr;

protected:
    // Showing "Estatísticas" opens it on "Resumo".
    void showEvent(QShowEvent* e) override;

private:
    QWidget* Registra(const char* nome, QWidget* w);
    QWidget* Campo(QWidget* pai, const char* nome, bool rotulo = false);
    QGroupBox* Grupo(QWidget* pai, const char* nome, const QString& titulo);
    void ConstroiResumo(QWidget* aba);
    void ConstroiExame(QWidget* aba);
    void ConstroiPeriodo(QWidget* aba);
    void ConstroiGruposLaterais();

    TMolduraFluxo& m_moldura;
    std::array<QWidget*, 5> m_abas{};
    QHash<QString, QWidget*> m_controles;
    // Groups of the side channel this page only hides (the screen states show them).
    QHash<QString, QWidget*> m_gruposLaterais;
};
