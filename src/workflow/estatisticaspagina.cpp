/*
 * Turns an exam's per-period figures into ready-made grid texts and holds the small rules the
 * summary pop-up relies on: the recording time as text, the pop-up's hot area and which exam kinds
 * follow the mouse. The functions keep no state between calls; the only shared variable is the
 * pop-up pointer, null until it is set.
 */
#include "workflow/estatisticaspagina.h"

#include "exam/examemrpa.h"
#include "platform/formato.h"
#include "store/tipoexame.h"
#include "workflow/controladorexame.h"

#include <cmath>

TPopupResumoFluxo* pPopupResumoFluxo = nullptr;

TGradesPeriodos MontaGradesResumo(const TExameMRPA& exame)
{
    TGradesPeriodos g;
    // The headings are asked for with ExameMAPA whatever the exam's own kind, so the thirteen
    // values below keep one fixed column order.
    g.resumo.titulos = LeiauteTelaPorTipo(ExameMAPA, false, false).titulosResumo;
    g.cargas.titulos = {QStringLiteral("Períodos"), QStringLiteral("PAS"), QStringLiteral("PAD")};
    for (int i = 0; i < exame.PegaPeriodos().PegaQuantidade(); ++i) {
        const TMediaMedidas* p = exame.PegaPeriodo(i);
        g.nomes << p->PegaNome();
        // A period without measurements keeps its row, with the dash text in place of numbers.
        const bool vazio = p->PegaNroDeMedidas() < 1;
        QStringList resumo{p->PegaNome()};
        for (int v : {p->PegaMaiorPAS(), p->PegaMediaPAS(), p->PegaMenorPAS(), p->PegaMaiorPAD(), p->PegaMediaPAD(),
                      p->PegaMenorPAD(), p->PegaMaiorMAP(), p->PegaMediaMAP(), p->PegaMenorMAP(), p->PegaMaiorFC(),
                      p->PegaMediaFC(), p->PegaMenorFC(), p->PegaMediaPP()})
            resumo << (vazio ? kSemValorResumo : QString::number(v));
        g.resumo.linhas << resumo;
        auto carga = [&](float v) {
            return vazio ? kSemValorResumo : formato::FormataNumero(v, QStringLiteral("0.00")) + QLatin1Char('%');
        };
        g.cargas.linhas << QStringList{p->PegaNome(), carga(p->PegaCargaPASAlta()), carga(p->PegaCargaPADAlta())};
        // Period 0 supplies the total means, written as numbers even when it holds no
        // measurements.
        if (i == 0) {
            g.pasMediaTotal = QString::number(p->PegaMediaPAS());
            g.padMediaTotal = QString::number(p->PegaMediaPAD());
            g.ppMediaTotal = QString::number(p->PegaMediaPP());
        }
    }
    return g;
}

QString TextoTempoGravacao(TDateTime inicio, TDateTime fim)
{
    int horas = 0, minutos = 0;
    // A span of 0.5 day is passed on as 12 hours.
    TControladorExame::SeparaHorasCentesimos(std::fabs(fim - inicio) * 24, 2, horas, minutos);
    return QStringLiteral("%1 hs %2 min.").arg(horas).arg(minutos);
}

TAreaResumo AreaPopupResumo(const QRect& grupo)
{
    TAreaResumo a;
    a.esquerda = grupo.left();
    // QRect::right() would give one less than left plus width. With left 10 and width 5, direita
    // is 15 and Contem accepts x from 11 to 14.
    a.direita = grupo.left() + grupo.width();
    a.topo = grupo.top();
    a.base = grupo.top() + grupo.height();
    return a;
}

bool ResumoSegueMouse(int tipoExame, bool minimizada)
{
    return tipoExame == ExameMAPA || tipoExame == ExameMRPA || (tipoExame == ExameMAPATC && !minimizada);
}
