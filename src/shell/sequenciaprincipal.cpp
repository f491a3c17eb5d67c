#include "shell/sequenciaprincipal.h"

#include "platform/mensagens.h"
#include "settings/controladorconfiguracao.h"
#include "settings/controladorlogin.h"
#include "shell/instanciaunica.h"
#include "store/configuracao.h"
#include "store/solvira.h"
#include "store/usuario.h"

#include <QCoreApplication>

namespace {
// The hourglass for a scope, also when it is left by an error.
class TCursorEspera {
public:
    explicit TCursorEspera(TJanelaInicio& janela) : m_janela(janela) { m_janela.CursorEspera(true); }
    ~TCursorEspera() { m_janela.CursorEspera(false); }
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;

private:
    TJanelaInicio& m_janela;
};
} // namespace

TSequenciaPrincipal::TSequenciaPrincipal(TJanelaInicio& janela, TSolvira& contexto, const TServicosPrincipal& servicos)
    : m_janela(janela), m_contexto(contexto), m_servicos(servicos)
{
}

void TSequenciaPrincipal::FormShow()
{
    try {
        Inicia();
    } catch (const std::exception& e) {
        // A start that failed half-way (settings that cannot be read, a
        // broken database) leaves nothing usable: the error is shown and the
        // program ends.
        MostraExcecao(e);
        m_janela.Fecha();
    }
}

void TSequenciaPrincipal::Inicia()
{
    m_janela.AjustaPainelStatus(3, QStringLiteral("Versão: ") + m_janela.TextoVersao() + QStringLiteral("      "));
    if (m_mostrado || m_contexto.PegaNovoLogin())
        return;
    m_mostrado = true;
    // The splash covers the program's construction only: it goes before
    // the start opens a window of its own (a connection error, the login),
    // which is then the only window over the main one.
    m_janela.FechaSplash();
    m_contexto.AjustaInicio(false);
    m_janela.AjustaTelemedicina(false, false);
    if (pControladorDeLogin)
        pControladorDeLogin->IdUsuarioRepassado = repasse::IdUsuario(pControladorDeLogin->IdUsuarioRepassado);

    if (!Conecta()) {
        if (TerminoSolicitado() || Repassado) {
            // No connection file (a default one was written), or the file
            // is still busy with the instance that handed over: end.
            m_janela.Fecha();
            return;
        }
        m_janela.AjustaEstadoTela(EstadoSemBase);
        return;
    }
    if (!IniciaSessao()) {
        m_janela.Fecha();
        return;
    }
    if (pControladorConfiguracao)
        pControladorConfiguracao->VerificaPrimeiraExecucao();
    MostraUsuarioLogado();
    TConfiguracao* cfg = m_contexto.PegaConfiguracao();
    cfg->AjustaVwkarai(true);
    m_janela.AjustaPainelStatus(1, QStringLiteral(" Integrador : Desativado."));
    m_janela.AjustaPainelStatus(2, QStringLiteral(" Status Integrador : Parado"));
    if (cfg->PegaIntegradorAtivado() && m_servicos.integrador) {
        m_janela.AjustaPainelStatus(1, QStringLiteral(" Integrador : Ativado."));
        m_servicos.integrador->AbreIntegrador();
    }
    if (pControladorConfiguracao)
        pControladorConfiguracao->PreencheAmbientePadroes();
    m_janela.AjustaTelemedicina(cfg->PegaTelemedicina() == 1, cfg->PegaTelemedicina() == 2);
    const QString arquivo = m_janela.PegaArquivoExameLinhaComando();
    if (!arquivo.isEmpty() && m_servicos.linhaComando) {
        m_janela.MostraMaximizada();
        QCoreApplication::processEvents();
        m_servicos.linhaComando->AbreExameLinhaComando(arquivo);
    }
}

bool TSequenciaPrincipal::Conecta()
{
    TCursorEspera espera(m_janela);
    // After a hand-over the old instance must let go of the database first.
    if (Repassado && AguardaInstanciaAnterior)
        AguardaInstanciaAnterior();
    return m_contexto.ConectaBaseDeDados();
}

void TSequenciaPrincipal::MostraUsuarioLogado()
{
    m_janela.AjustaPainelStatus(0, QStringLiteral(" Usuário Logado : ") + m_contexto.PegaNomeUsuarioLogado());
}

bool TSequenciaPrincipal::IniciaSessao()
{
    if (!m_contexto.Inicializa())
        return false;
    m_janela.AjustaEstadoTela(EstadoInicial);
    return true;
}

bool TSequenciaPrincipal::FormCloseQuery()
{
    try {
        const int estado = m_janela.EstadoTela();
        if (estado == EstadoLaudo) {
            if (m_servicos.laudo)
                m_servicos.laudo->FechaLaudo(EstadoExameEscolhido);
        } else if (estado == EstadoNovoExameWorklist || estado == EstadoExameAberto || estado == EstadoAnalise) {
            m_janela.AjustaEstadoTela(EstadoExameEscolhido);
        }
        QCoreApplication::processEvents();
        if (m_servicos.exame && !m_servicos.exame->FechaExame())
            return false;
    } catch (const std::exception& e) {
        // The exam could not be closed (its save failed): it stays open,
        // and so does the window.
        MostraExcecao(e);
        return false;
    }
    m_janela.DesligaGrades();
    m_contexto.DesconectaBaseDeDados();
    return true;
}

void TSequenciaPrincipal::NovoLogin()
{
    if (!pControladorDeLogin)
        return;
    m_contexto.AjustaNovoLogin(true);
    m_janela.Esconde();
    bool ok = false;
    try {
        ok = pControladorDeLogin->ExecutaLogin();
    } catch (...) {
        // The window comes back; the caller shows the error.
        m_janela.Mostra();
        m_contexto.AjustaNovoLogin(false);
        throw;
    }
    if (ok) {
        MostraUsuarioLogado();
        m_janela.AjustaEstadoTela(EstadoInicial);
        m_janela.Mostra();
    } else {
        m_janela.Fecha();
    }
    m_contexto.AjustaNovoLogin(false);
}

void TSequenciaPrincipal::AbreLocalBaseDados()
{
    m_contexto.DesconectaBaseDeDados();
    m_janela.ExecutaLocalBaseDados();
    // After a new location was written the program is ending: no point in
    // opening the database (and showing its errors) on the way out.
    if (!TerminoSolicitado())
        m_contexto.ConectaBaseDeDados();
}

qint32 TSequenciaPrincipal::RespostaRepasse(bool central, bool remota) const
{
    const TUsuario* u = m_contexto.PegaUsuarioAtual();
    if (!u)
        return 0;
    repasse::TDados d;
    d.idUsuario = u->PegaID();
    d.central = central;
    d.remota = remota;
    d.vwkarai = m_contexto.PegaConfiguracao()->PegaVwkarai();
    return repasse::CodificaResposta(d);
}
