#include "settings/controladorconfiguracao.h"

#include "store/configuracao.h"
#include "settings/cursorespera.h"
#include "store/datamodule.h"
#include "store/intervalos.h"
#include "settings/janelaprincipalconfiguracao.h"
#include "platform/mensagens.h"
#include "settings/pele.h"
#include "store/solvira.h"

#include <stdexcept>

TControladorConfiguracao* pControladorConfiguracao = nullptr;
TJanelaPrincipalConfiguracao* pJanelaPrincipalConfiguracao = nullptr;

namespace {
TControladorConfiguracao::TExibeEscolhaPele& ExibeEscolhaPele()
{
    static TControladorConfiguracao::TExibeEscolhaPele exibe;
    return exibe;
}

TConfiguracao& Configuracao() { return *pSolvira->PegaConfiguracao(); }
} // namespace

TControladorConfiguracao::TControladorConfiguracao()
{
    if (!pControladorConfiguracao)
        pControladorConfiguracao = this;
}

TControladorConfiguracao::~TControladorConfiguracao()
{
    if (pControladorConfiguracao == this)
        pControladorConfiguracao = nullptr;
}

void TControladorConfiguracao::AjustaExibeEscolhaPele(TExibeEscolhaPele exibe) { ExibeEscolhaPele() = std::move(exibe); }

void TControladorConfiguracao::CarregaConfiguracao()
{
    TConfiguracao& c = Configuracao();
    c.Recupera(1);
    // A named skin file wins over the stored style.
    if (!c.PegaArquivoSkin().isEmpty())
        AplicaNaJanelaPrincipal(EstiloArquivoExterno, c.PegaArquivoSkin());
    else
        AplicaNaJanelaPrincipal(c.PegaEstiloInterface(), QString());
    if (c.PegaDefaultSidePanel() == 0 && pJanelaPrincipalConfiguracao)
        pJanelaPrincipalConfiguracao->FixaPainelLateralAberto();
}

void TControladorConfiguracao::AplicaPele(int estilo, const QString& arquivo)
{
    TConfiguracao& c = Configuracao();
    c.AjustaEstiloInterface(estilo);
    c.AjustaArquivoSkin(arquivo);
    AplicaNaJanelaPrincipal(estilo, arquivo);
}

void TControladorConfiguracao::AplicaNaJanelaPrincipal(int estilo, const QString& arquivo)
{
    m_estiloAplicado = estilo;
    m_arquivoAplicado = arquivo;
    QString folha;
    try {
        folha = FolhaDeEstilo(estilo, arquivo);
    } catch (const std::runtime_error& e) {
        MostraMensagem(QString::fromStdString(e.what()) + QStringLiteral("\nO estilo padrão será usado."),
                       QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
    }
    AplicaFolhaDeEstilo(folha);
}

void TControladorConfiguracao::MudarPele()
{
    const TExibeEscolhaPele& exibe = ExibeEscolhaPele();
    if (!exibe)
        return;
    TEscolhaPele escolha;
    escolha.Inicia(m_estiloAplicado, m_arquivoAplicado);
    if (!exibe(escolha))
        return;
    // The panel goes away even when the save fails.
    struct TPainel {
        TPainel() { Mostra(true); }
        ~TPainel() { Mostra(false); }
        static void Mostra(bool v)
        {
            if (pJanelaPrincipalConfiguracao)
                pJanelaPrincipalConfiguracao->MostraPainelInformacao(v);
        }
    } painel;
    AplicaPele(escolha.PegaEstilo(), escolha.PegaArquivoEscolhido());
    GravaConfiguracao();
}

void TControladorConfiguracao::GravaConfiguracao()
{
    TCursorEspera espera;
    Configuracao().Grava();
}

bool TControladorConfiguracao::VerificaPrimeiraExecucao()
{
    TConfiguracao& c = Configuracao();
    if (!c.PegaPrimeiraExecucao())
        return false;
    // Cleared before anything is asked, so the first run is seen once.
    c.AjustaPrimeiraExecucao(false);
    GravaConfiguracao();
    return true;
}

bool TControladorConfiguracao::PegaApagarDadosMonitorMRPA() const { return Configuracao().PegaApagarDadosMonitorMRPA(); }

bool TControladorConfiguracao::PegaMarcarMedidasDefaultMRPA() const
{
    return Configuracao().PegaMarcarMedidasDefaultMRPA();
}

const QStringList& TControladorConfiguracao::PegaListaIntervalos()
{
    ListaIntervalos = ::PegaListaIntervalos(pDataModule->pSQLConnection);
    return ListaIntervalos;
}

QString TControladorConfiguracao::PegaDescricaoIntervalo(int minutos)
{
    return ::PegaDescricaoIntervalo(pDataModule->pSQLConnection, minutos);
}

int TControladorConfiguracao::PegaMinutosIntervalo(const QString& descricao)
{
    return ::PegaMinutosIntervalo(pDataModule->pSQLConnection, descricao);
}
