#include "shell/ui/popupresumoprincipal.h"

#include "platform/geometriajanela.h"
#include "shell/ui/frmprincipal.h"
#include "shell/ui/popups.h"
#include "store/solvira.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/gradetexto.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>

void TPopupResumoJanela::Preenche(const TConteudoResumo& c)
{
    m_conteudo = c;
    PreencheNaEscala();
}

void TPopupResumoJanela::PreencheNaEscala()
{
    const TConteudoResumo& c = m_conteudo;
    TpFrmPopupResumo& p = m_popup;
    QFont fonte = QApplication::font(&p);
    if (m_escala != 1.0 && fonte.pointSizeF() > 0)
        fonte.setPointSizeF(fonte.pointSizeF() * m_escala);
    p.setFont(fonte);
    p.pEditTotalMedidasResumo->setText(c.Texto(QStringLiteral("pEditTotalMedidasResumo")));
    p.pEditPercentualMedidasValidasResumo->setText(c.Texto(QStringLiteral("pEditPercentualMedidasValidasResumo")));
    p.pEditTempoGravacaoResumo->setText(c.Texto(QStringLiteral("pEditTempoGravacaoResumo")));
    p.PASMediaPeriodoTotal->setText(c.Texto(QStringLiteral("PASMediaPeriodoTotal")));
    p.PADMediaPeriodoTotal->setText(c.Texto(QStringLiteral("PADMediaPeriodoTotal")));
    p.PPMediaPeriodoTotal->setText(c.Texto(QStringLiteral("PPMediaPeriodoTotal")));
    PreencheGradeTexto(p.pGridTituloEstatisticas, {c.titulos.titulos, {}, {}});
    PreencheGradeTexto(p.pGridEstatisticasResumo, c.estatisticas);
    PreencheGradeTexto(p.pGridDescensoAcenso, c.descenso);
    PreencheGradeTexto(p.pGridCargaPressorica, c.cargas);
    for (QTableWidget* g : {p.pGridTituloEstatisticas, p.pGridEstatisticasResumo, p.pGridDescensoAcenso,
                            p.pGridCargaPressorica})
        g->verticalHeader()->setDefaultSectionSize(qRound(20 * m_escala));
    p.pGroupBoxDescensoAscenso->setVisible(c.descensoVisivel);
    p.AjustaTamanho();
}

QSize TPopupResumoJanela::TamanhoComMoldura() const
{
    // Known once shown, else the usual one.
    const QSize moldura = m_popup.frameGeometry().size();
    return moldura != m_popup.size() ? moldura : m_popup.size().grownBy(geometria::kMolduraProvavel);
}

void TPopupResumoJanela::Mostra()
{
    if (!m_popup.isVisible()) {
        // Beside the mouse, inside its screen, and never over the field the
        // user is typing in (its keys still reach it; its text must show).
        // Where no side of the field has room for it whole (a small screen),
        // it is set in a smaller type until one has.
        const QPoint mouse = QCursor::pos();
        if (const QScreen* tela = QGuiApplication::screenAt(mouse)) {
            const QWidget* foco = QApplication::focusWidget();
            const QRect evitar = foco && foco->isVisible() && foco->window() != &m_popup
                                     ? QRect(foco->mapToGlobal(QPoint(0, 0)), foco->size())
                                     : QRect();
            const QRect area = tela->availableGeometry();
            std::optional<QPoint> lugar;
            for (double escala : {1.0, 0.9, 0.8, 0.7}) {
                if (escala != m_escala) {
                    m_escala = escala;
                    PreencheNaEscala();
                }
                if ((lugar = geometria::PosicaoSemCobrir(mouse, TamanhoComMoldura(), area, evitar)))
                    break;
            }
            if (!lugar) {
                // Not even then (a field as large as the screen): whole, by
                // the pointer.
                m_escala = 1.0;
                PreencheNaEscala();
                lugar = geometria::PosicaoAoLado(mouse, TamanhoComMoldura(), area, evitar);
            }
            m_popup.move(*lugar);
        } else {
            m_popup.move(mouse + QPoint(24, -m_popup.height() / 2));
        }
    }
    m_popup.show();
    m_popup.raise();
}

void TPopupResumoJanela::Esconde() { m_popup.hide(); }

namespace {
// Whether the user sees the widget: shown, and no shown sibling painted
// above it (later among its parent's children) covers it.
bool AVista(const QWidget* w)
{
    if (!w->isVisible())
        return false;
    const QObjectList& irmaos = w->parentWidget()->children();
    for (qsizetype i = irmaos.indexOf(w) + 1; i < irmaos.size(); ++i) {
        const auto* acima = qobject_cast<const QWidget*>(irmaos.at(i));
        if (acima && !acima->isWindow() && acima->isVisible() && acima->geometry().contains(w->geometry()))
            return false;
    }
    return true;
}
} // namespace

void TimerPopupResumoTimer(TpFrmPrincipal& j)
{
    if (!pSolvira || !pControladorExame || !ResumoSegueMouse(pSolvira->PegaTipoExameAtual(), j.isMinimized()))
        return;
    // Only the group as the user sees it: a hidden group, or one that
    // "Dados do Exame" covers (an exam without valid readings), has no area.
    QGroupBox* grupo = j.pGroupMediaTotal;
    if (!AVista(grupo)) {
        if (pPopupResumoFluxo)
            pPopupResumoFluxo->Esconde();
        return;
    }
    const TAreaResumo area = AreaPopupResumo(QRect(grupo->mapToGlobal(QPoint(0, 0)), grupo->size()));
    if (area.Contem(QCursor::pos()))
        pControladorExame->MostraResumoExame();
    else if (pPopupResumoFluxo)
        pPopupResumoFluxo->Esconde();
}

void LigaGradeResumoPrincipal(TpFrmPrincipal& j)
{
    if (auto* g = qobject_cast<QTableWidget*>(j.Widget(QStringLiteral("pGridEstatisticasResumo"))))
        g->setItemDelegate(new TDelegadoResumo(g));
}
