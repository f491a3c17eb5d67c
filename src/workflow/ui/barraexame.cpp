/*
 * Builds the bar's four buttons through the frame and moves between the analysis pages by asking
 * the rules in layoutanalise.h for the target index, then setting it on the tab widget. Each index
 * change comes back through currentChanged to the page-change slot, which applies the effects the
 * rules ask for. The bar keeps no page state: the tab widget is looked up by name at each use.
 */
#include "workflow/ui/barraexame.h"

#include "platform/guarda.h"
#include "workflow/comandosprincipal.h"
#include "workflow/controladorexame.h"
#include "workflow/layoutanalise.h"
#include "workflow/ui/moldurafluxo.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <vector>

namespace {
std::vector<bool> AbasVisiveis(const QTabWidget* abas)
{
    // One flag per tab, at the tab's own index, so the page rules can answer an index that is
    // valid for setCurrentIndex.
    std::vector<bool> r;
    for (int i = 0; i < abas->count(); ++i)
        r.push_back(abas->isTabVisible(i));
    return r;
}
} // namespace

std::function<void()>& BipePaginaAnalise()
{
    // One function for both directions, handed out by reference so it can be replaced; an empty
    // one makes the moves silent.
    static std::function<void()> bipe = [] { QApplication::beep(); };
    return bipe;
}

void VoltaPaginaAnalise(QTabWidget* abas)
{
    // A null tab widget skips only the move; the beep still sounds.
    if (abas)
        abas->setCurrentIndex(PaginaAnterior(abas->currentIndex(), AbasVisiveis(abas)));
    if (BipePaginaAnalise())
        BipePaginaAnalise()();
}

void AvancaPaginaAnalise(QTabWidget* abas)
{
    if (abas)
        abas->setCurrentIndex(PaginaProxima(abas->currentIndex(), AbasVisiveis(abas)));
    if (BipePaginaAnalise())
        BipePaginaAnalise()();
}

TBarraExame::TBarraExame(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai), m_moldura(moldura)
{
    setObjectName(QStringLiteral("suiPanelBaseMedidas"));
    pBotaoVoltar = moldura.CriaBotao(this, "pBotaoVoltar", QStringLiteral("Voltar"), true);
    pBotaoOkExame = moldura.CriaBotao(this, "pBotaoOkExame", QStringLiteral("Ok"), true);
    pBotaoCancelarExame = moldura.CriaBotao(this, "pBotaoCancelarExame", QStringLiteral("Cancelar"), true);
    pBotaoProximo = moldura.CriaBotao(this, "pBotaoProximo", QStringLiteral("Próximo"), true);
    // Voltar and Ok share Ok's width, Cancelar and Próximo Cancelar's.
    for (QPushButton* b : {pBotaoVoltar, pBotaoOkExame, pBotaoCancelarExame, pBotaoProximo})
        b->resize(b == pBotaoVoltar || b == pBotaoOkExame ? 80 : 90, b->sizeHint().height());
    setFixedHeight(pBotaoOkExame->height() + 12);
    for (QPushButton* b : {pBotaoVoltar, pBotaoOkExame, pBotaoCancelarExame, pBotaoProximo})
        b->move(b->x(), 6);

    moldura.LigaAcao("pBotaoVoltar", [this] { pBotaoVoltarClick(); });
    moldura.LigaAcao("pBotaoProximo", [this] { pBotaoProximoClick(); });
    moldura.LigaAcao("pBotaoOkExame", comandos::OkExame);
    moldura.LigaAcao("pBotaoCancelarExame", comandos::CancelarExame);
    if (QTabWidget* a = Analise())
        connect(a, &QTabWidget::currentChanged, this, &TBarraExame::suiPageControlAnaliseTabActive);
}

QTabWidget* TBarraExame::Analise() const
{
    // Null when no tab widget has this name, so callers check before use.
    return qobject_cast<QTabWidget*>(m_moldura.Widget(QStringLiteral("suiPageControlAnalise")));
}

void TBarraExame::pBotaoVoltarClick() { VoltaPaginaAnalise(Analise()); }

void TBarraExame::pBotaoProximoClick() { AvancaPaginaAnalise(Analise()); }

void TBarraExame::suiPageControlAnaliseTabActive(int indice)
{
    QTabWidget* a = Analise();
    // Qt sends -1 when no tab is left, and isTabVisible needs a real index.
    if (!a || indice < 0)
        return;
    const TTrocaAba troca = AoTrocarAba(indice, a->isTabVisible(indice));
    if (troca.ativaPaginaZero) {
        // When page 0 was not current, this emits currentChanged at once: the slot runs nested for
        // page 0 before the outer call goes on with its old index.
        a->setCurrentIndex(0);
        a->update();
    }
    if (troca.selecionaTendencias)
        if (auto* graficos = a->findChild<QTabWidget*>(QStringLiteral("pPageControlGraficos")))
            graficos->setCurrentIndex(0);
    // Once the change is over: a page the screen set-up passes through
    // while it hides tabs (a new exam's) is not refilled for nothing.
    if (troca.preencheMedidas && pControladorExame)
        QTimer::singleShot(0, this, [this, indice] {
            // The page and the controller can both change before the timer fires, so they are
            // checked again; only the page still on screen is refilled.
            QTabWidget* abas = Analise();
            if (abas && abas->currentIndex() == indice && pControladorExame)
                ExecutaComando([] { pControladorExame->PreencheGradeMedidas(); });
        });
}

void TBarraExame::suiPanelBaseMedidasResize()
{
    // The positions come in the order Voltar, Ok, Cancelar, Próximo; only x changes, and the y set
    // in the constructor is kept.
    const std::array<int, 4> x = LeiauteBarraExame(width(), pBotaoOkExame->width(), pBotaoCancelarExame->width());
    pBotaoVoltar->move(x[0], pBotaoVoltar->y());
    pBotaoOkExame->move(x[1], pBotaoOkExame->y());
    pBotaoCancelarExame->move(x[2], pBotaoCancelarExame->y());
    pBotaoProximo->move(x[3], pBotaoProximo->y());
}

void TBarraExame::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    suiPanelBaseMedidasResize();
}
