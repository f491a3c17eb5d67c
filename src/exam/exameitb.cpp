/*
 * Derives each side's ankle-brachial index from the typed pressures and, the first time it can,
 * picks the side to report. Indices are stored through a filter that ignores changes too small to
 * show.
 */
#include "exam/exameitb.h"

#include "platform/formato.h"
#include "exam/variaveis.h"

#include <algorithm>

TExameITB::TExameITB() : TExameComum(this, ExameITB) {}

void TExameITB::AjustaIndice(float& campo, float v)
{
    const QString mascara = QStringLiteral("##.##");
    // Going from 0.951 to 0.953 shows 0.95 both times, so the old value stays and the exam is not
    // marked modified.
    if (formato::FormataNumero(v, mascara) != formato::FormataNumero(campo, mascara)) {
        campo = v;
        AjustaEstado(Modificado);
    }
}

void TExameITB::CalculaITB()
{
    // The higher arm divides both sides: arms 120 and 130 with a right ankle of 117 give 117 / 130
    // = 0.90.
    const int braquial = std::max(m_pasBraquialDireita, m_pasBraquialEsquerda);
    const bool tibialPedal = m_metodoMedida == 0;
    const int direito = tibialPedal ? std::max(m_pasTibialDireita, m_pasPediosaDireita) : m_pasTornozeloDireito;
    const int esquerdo = tibialPedal ? std::max(m_pasTibialEsquerda, m_pasPediosaEsquerda) : m_pasTornozeloEsquerdo;
    if (braquial <= 0) {
        // no brachial pressure typed yet: no index, no side
        AjustaITBDireito(0);
        AjustaITBEsquerdo(0);
        return;
    }
    const float indiceDireito = float(double(direito) / braquial);
    const float indiceEsquerdo = float(double(esquerdo) / braquial);
    AjustaITBDireito(indiceDireito);
    AjustaITBEsquerdo(indiceEsquerdo);
    // A side already chosen survives later recalculations.
    if (m_itbSelecionado == LadoNaoEscolhido) {
        const int lado = indiceDireito >= indiceEsquerdo ? LadoEsquerdo : LadoDireito;
        AjustaITBSelecionado(lado);
        AjustaTipoResultado(lado);
    }
}

QString TExameITB::PegaValorVariavel(const QString& marcador) { return variaveis::ValorITB(*this, marcador); }

// The list depends on the measuring method, so rebuild it after that changes.
void TExameITB::MontaListaVariaveis() { m_variaveis = variaveis::ListaITB(m_metodoMedida); }
