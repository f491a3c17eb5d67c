/*
 * Edits one kind of stock text in the data module's phrase list, tracking whether the current row
 * is browsed, inserted or edited. AjustaTipo must open a kind first; typed text then goes straight
 * into the list, and Posta merely returns the mode to browsing. Ok applies the changes and closes
 * the list, while Descarta closes it without applying them.
 */
#include "reports/bibliotecatextos.h"

#include "platform/mensagens.h"
#include "store/datamodule.h"

#include <stdexcept>

namespace {

struct TTipoTexto {
    const char* coluna;
    const char* legenda;
};

// The position is the kind number used as GRUPO, so reordering the entries would put stored rows
// under other labels. Kind 4 has the column "Obs. Medidas" and the caption "Observações quanto às
// Medidas".
const TTipoTexto kTipos[TBibliotecaTextos::kQuantidadeTipos] = {
    {"Indicação clínica", "Indicação clínica"},
    {"Medicamentos em uso", "Medicamentos em uso"},
    {"Médico solicitante", "Médico solicitante"},
    {"Anamnese", "Anamnese"},
    {"Obs. Medidas", "Observações quanto às Medidas"},
    {"Convênio", "Convênio"},
};

const TTipoTexto& Tipo(int tipo)
{
    if (tipo < 0 || tipo >= TBibliotecaTextos::kQuantidadeTipos)
        throw std::invalid_argument("Tipo de frase inválido.");
    return kTipos[tipo];
}

const QString kTitulo = QStringLiteral("TITULO");

} // namespace

TBibliotecaTextos::TBibliotecaTextos(TpDataModule& dm) : m_dm(dm) {}

TBibliotecaTextos::~TBibliotecaTextos() = default;

QString TBibliotecaTextos::TituloColuna(int tipo) { return QString::fromUtf8(Tipo(tipo).coluna); }
QString TBibliotecaTextos::Legenda(int tipo) { return QString::fromUtf8(Tipo(tipo).legenda); }

TModeloFrases& TBibliotecaTextos::Modelo() { return m_dm.pClientDataSetFrases; }

int TBibliotecaTextos::PegaLinhaAtual() const { return m_dm.pClientDataSetFrases.PegaLinhaAtual(); }

void TBibliotecaTextos::AjustaLinhaAtual(int linha)
{
    // Choosing the current row again returns before Posta, so an edit under way there goes on.
    if (linha == PegaLinhaAtual() || linha < 0 || linha >= Modelo().Quantidade())
        return;
    // Leaving a row posts it, as the grid does.
    Posta();
    Modelo().AjustaLinhaAtual(linha);
}

void TBibliotecaTextos::AjustaTipo(int tipo)
{
    // Called for its range check alone: an invalid kind throws before the open list is touched.
    Tipo(tipo);
    TModeloFrases& frases = Modelo();
    // Closed before the parameters change, so that Abre reads the rows of the new kind.
    frases.Fecha();
    m_dm.SuperGrupoFrases = 0;
    m_dm.GrupoFrases = tipo;
    frases.Param(QStringLiteral("SUPERGRUPO")).AjustaInteiro(0);
    frases.Param(QStringLiteral("GRUPO")).AjustaInteiro(tipo);
    m_tipo = tipo;
    m_modo = TModo::Navegando;
    frases.Abre();
    m_excluirHabilitado = !frases.Vazio();
}

void TBibliotecaTextos::Nova()
{
    Posta();
    Modelo().Insere();
    m_modo = TModo::Inserindo;
}

void TBibliotecaTextos::Alterar()
{
    if (Modelo().Vazio()) {
        Nova();
        return;
    }
    // A row being inserted keeps that mode; only browsing turns into editing.
    if (m_modo == TModo::Navegando)
        m_modo = TModo::Editando;
}

void TBibliotecaTextos::Exclui()
{
    TModeloFrases& frases = Modelo();
    // A negative current row means there is none to delete.
    if (frases.PegaLinhaAtual() < 0)
        return;
    m_modo = TModo::Navegando;
    frases.Exclui(frases.PegaLinhaAtual());
    m_excluirHabilitado = !frases.Vazio();
}

void TBibliotecaTextos::AjustaTexto(int linha, const QString& texto)
{
    if (linha < 0 || linha >= Modelo().Quantidade())
        return;
    // Moving first posts the row being left, so the edit mode set below belongs to the new row.
    if (linha != PegaLinhaAtual())
        AjustaLinhaAtual(linha);
    if (m_modo == TModo::Navegando)
        m_modo = TModo::Editando;
    Modelo().AjustaValor(linha, kTitulo, texto);
}

void TBibliotecaTextos::Posta()
{
    if (m_modo == TModo::Navegando)
        return;
    m_modo = TModo::Navegando;
}

void TBibliotecaTextos::Proximo()
{
    const int linha = PegaLinhaAtual();
    // With 3 rows and row 2 current, 3 < 3 fails and the row stays.
    if (linha + 1 < Modelo().Quantidade())
        AjustaLinhaAtual(linha + 1);
}

bool TBibliotecaTextos::Ok()
{
    Posta();
    // The list is closed only after a successful apply; on failure it stays open for another try.
    try {
        Modelo().AplicaAtualizacoes();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Pressoria"), TIconeMensagem::Erro);
        return false;
    }
    Modelo().Fecha();
    return true;
}

void TBibliotecaTextos::Descarta()
{
    m_modo = TModo::Navegando;
    Modelo().Fecha();
}
