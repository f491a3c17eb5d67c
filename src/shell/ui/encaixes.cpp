/*
 * Joins pages to the main window through names. Registra stores one factory per name in a table
 * shared by the whole program, while each TEncaixes object keeps the containers and pages of its
 * own window. The containers come first, through Adiciona and ConstroiAbasExame; Encaixa then runs
 * the factories and puts each page into the container of the same name. A name without a factory,
 * or without a container, is passed over.
 */
#include "shell/ui/encaixes.h"

#include "shell/estadotela.h"

#include <QBoxLayout>
#include <QTabWidget>
#include <stdexcept>

namespace {
enum TControleAbas { Analise, Graficos, Resumo };
// One sheet of the exam pages. The name is the key, not the caption: two sheets are captioned
// "Medidas" and two "Média Horária".
struct TFolha {
    const char* nome;
    // UTF-8 text, hence fromUtf8 where the tab is added; the names are plain ASCII and go through
    // QLatin1String.
    const char* legenda;
    TControleAbas controle;
};
// In their order; the screen states rely on the first two analysis pages.
const TFolha kFolhas[] = {
    {ctl::pTabSheetExame, "Anamnese", Analise},
    {ctl::pTabSheetGraficos, "Gráficos", Analise},
    {ctl::pTabSheetEstatisticas, "Estatísticas", Analise},
    {"pTabSheetIARA", "IARA", Analise},
    {ctl::pTabSheetEvolucao, "Evolução", Analise},
    {ctl::pTabSheetMedidas, "Medidas", Analise},
    {ctl::pTabSheetPeriodos, "Períodos e Configurações", Analise},
    {"pTabSheetMedidasITB", "Medidas", Analise},
    {"pTabSheetResultadosITB", "Resultados", Analise},
    {"pTabSheetAFR", "Avaliação da Função Renal", Analise},
    {"suiTabSheetTendencias", "Tendências", Graficos},
    {"suiTabSheetCorrelacao", "Correlação", Graficos},
    {ctl::pTabShetMediaHoraria_Graficos, "Média Horária", Graficos},
    {"suiTabSheetCargas", "Distribuição Percentual", Graficos},
    {"suiTabSheetHistogramas", "Histogramas", Graficos},
    {"suiTabSheetResumo", "Resumo", Resumo},
    {"suiTabSheetResumoExame", "Exame", Resumo},
    {"suiTabSheetResumoPeriodo", "Período", Resumo},
    {"suiTabSheetTodosPeriodos", "Todos os Períodos", Resumo},
    {ctl::pTabShetMediaHoraria_Estatisticas, "Média Horária", Resumo},
};
// The work panels whose contents are pages (the exam pages' panel holds the sheets).
const char* const kPaineis[] = {ctl::suiPanelPaciente, ctl::suiPanelCadastro, ctl::suiPanelLaudo};
// The exam panel's bottom bar, under the sheets.
constexpr char kBarraExame[] = "suiPanelBaseMedidas";

QHash<QString, TEncaixes::TFabricaPagina>& Fabricas()
{
    // Built at the first call, so a registration does not depend on the order in which global
    // objects are initialised.
    static QHash<QString, TEncaixes::TFabricaPagina> fabricas;
    return fabricas;
}

// 'pai' must already have a layout, because the new page control is added to it.
QTabWidget* ControleAbas(QWidget* pai, const char* nome)
{
    auto* abas = new QTabWidget(pai);
    abas->setObjectName(QLatin1String(nome));
    pai->layout()->addWidget(abas);
    return abas;
}
} // namespace

void TEncaixes::Registra(const QString& nome, TFabricaPagina fabrica)
{
    // Checked before the table is touched, so a mistyped name fails at registration instead of
    // leaving a page that never appears.
    if (!Nomes().contains(nome))
        throw std::invalid_argument("A janela principal não tem o encaixe " + nome.toStdString());
    if (fabrica)
        Fabricas().insert(nome, std::move(fabrica));
    else
        Fabricas().remove(nome);
}

QStringList TEncaixes::Nomes()
{
    QStringList r;
    for (const char* nome : kPaineis)
        r << QLatin1String(nome);
    for (const TFolha& f : kFolhas)
        r << QLatin1String(f.nome);
    r << QLatin1String(kBarraExame);
    return r;
}

TEncaixes::TAbasExame TEncaixes::ConstroiAbasExame(QWidget* painel)
{
    TAbasExame r;
    r.analise = ControleAbas(painel, ctl::suiPageControlAnalise);
    for (const TFolha& f : kFolhas) {
        // The inner page controls are null until the loop has passed the sheets that hold them.
        // The "Gráficos" and "Estatísticas" rows must therefore stay ahead of the rows marked
        // Graficos and Resumo.
        QTabWidget* abas = f.controle == Analise ? r.analise : f.controle == Graficos ? r.graficos : r.resumo;
        auto* folha = new QWidget(abas);
        folha->setObjectName(QLatin1String(f.nome));
        // The layout installs itself on the sheet. ControleAbas and Encaixa both rely on it, the
        // latter casting it to a box layout.
        new QVBoxLayout(folha);
        abas->addTab(folha, QString::fromUtf8(f.legenda));
        r.folhas.insert(QLatin1String(f.nome), {abas, folha});
        Adiciona(QLatin1String(f.nome), folha);
        if (qstrcmp(f.nome, ctl::pTabSheetGraficos) == 0)
            r.graficos = ControleAbas(folha, "pPageControlGraficos");
        else if (qstrcmp(f.nome, ctl::pTabSheetEstatisticas) == 0)
            r.resumo = ControleAbas(folha, "suiPageControlResumo");
    }
    // Added after the page control, so the layout places it below the sheets. It has no margins,
    // so while empty it adds none of its own.
    auto* barra = new QWidget(painel);
    barra->setObjectName(QStringLiteral("pEncaixeBarraExame"));
    (new QVBoxLayout(barra))->setContentsMargins(0, 0, 0, 0);
    painel->layout()->addWidget(barra);
    Adiciona(QLatin1String(kBarraExame), barra);
    return r;
}

// Pages are made in the order of Nomes(): work panels, sheets, then the bar. Each call makes new
// pages, so it belongs once per window, after the containers were added.
void TEncaixes::Encaixa(TpFrmPrincipal& janela)
{
    for (const QString& nome : Nomes()) {
        const TFabricaPagina fabrica = Fabricas().value(nome);
        QWidget* recipiente = m_recipientes.value(nome);
        // A factory may also return null; the point then stays empty and Pagina() has no entry for
        // it.
        QWidget* pagina = fabrica && recipiente ? fabrica(janela) : nullptr;
        if (!pagina)
            continue;
        // Above what the container already holds (an inner page control).
        static_cast<QBoxLayout*>(recipiente->layout())->insertWidget(0, pagina);
        m_paginas.insert(nome, pagina);
    }
}
