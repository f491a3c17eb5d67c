/*
 * Loads, edits and saves the one shared configuration, and runs the windows that change it.
 * Library windows edit the live objects, so AbreJanela takes a restore point first and goes back
 * to it when the window is not confirmed. The settings dialog works on the copy in Ambiente
 * instead, which reaches the configuration only after confirmation. Both routes save through
 * GravaConfiguracao, which also moves the open restore points forward. Windows are reached through
 * registered functions or global pointers, and a missing one makes the operation end early.
 */
#include "settings/controladorconfiguracao.h"

#include "settings/controladorlogin.h"
#include "settings/controladorusuarios.h"
#include "settings/cursorespera.h"
#include "settings/ecodicom.h"
#include "settings/fotolistas.h"
#include "settings/portasseriais.h"
#include "store/configuracao.h"
#include "store/perfil.h"
#include "store/usuario.h"
#include "store/datamodule.h"
#include "store/intervalos.h"
#include "settings/janelaprincipalconfiguracao.h"
#include "platform/mensagens.h"
#include "settings/pele.h"
#include "store/solvira.h"
#include "store/permissoes.h"

#include <stdexcept>

#include <array>

TControladorConfiguracao* pControladorConfiguracao = nullptr;
TJanelaPrincipalConfiguracao* pJanelaPrincipalConfiguracao = nullptr;
TJanelaAmbiente* pJanelaAmbiente = nullptr;

namespace {
TControladorConfiguracao::TExibeEscolhaPele& ExibeEscolhaPele()
{
    // Created on first use, so a registration made during static initialisation elsewhere already
    // finds it. It stays empty until a chooser is registered.
    static TControladorConfiguracao::TExibeEscolhaPele exibe;
    return exibe;
}

TControladorConfiguracao::TExibeJanela& ExibeJanela(TJanelaConfiguracao janela)
{
    // The enum value is the index, so window values must stay within 0 to 3; a fifth window needs
    // a larger array.
    static std::array<TControladorConfiguracao::TExibeJanela, 4> exibe;
    return exibe[size_t(janela)];
}

// Reads through pSolvira at each call, so pSolvira and its configuration must exist before any
// operation here that uses the settings.
TConfiguracao& Configuracao() { return *pSolvira->PegaConfiguracao(); }
} // namespace

TControladorConfiguracao::TControladorConfiguracao()
{
    // The first controller alive becomes the global one. A second leaves the pointer alone, and
    // the destructor clears it only for the registered instance.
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

// Changes the look without touching the stored settings, which lets CarregaConfiguracao apply what
// it has just read without marking anything as changed. AplicaPele stores the choice first and
// then comes here.
void TControladorConfiguracao::AplicaNaJanelaPrincipal(int estilo, const QString& arquivo)
{
    // Recorded before loading, so the chooser in MudarPele starts from the requested skin even
    // when its file could not be read.
    m_estiloAplicado = estilo;
    m_arquivoAplicado = arquivo;
    QString folha;
    try {
        // On a std::runtime_error folha keeps its initial empty value, and that is what gets
        // applied after the message.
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
    // Save first, mark after: if Grava throws, the restore points keep their old content and a
    // cancelled window still returns to it.
    Configuracao().Grava();
    // What is saved is the return point of every window open now.
    for (TFotoListas* foto : m_fotos)
        foto->Marca();
}

// True means the question was shown, whatever the answer; false means the flag was already clear
// or a needed window is absent.
bool TControladorConfiguracao::VerificaPrimeiraExecucao()
{
    TConfiguracao& c = Configuracao();
    if (!c.PegaPrimeiraExecucao())
        return false;
    // The question leads to the users window and the settings dialog; a
    // program without them leaves the flag for a start that has them.
    if (!JanelaDisponivel(TJanelaConfiguracao::Usuarios) || !pJanelaAmbiente)
        return false;
    // Cleared and saved before the question: it comes once, whatever the answer.
    c.AjustaPrimeiraExecucao(false);
    GravaConfiguracao();
    if (MostraMensagem(QStringLiteral("Esta é a primeira vez que o Pressoria está sendo executado e\n"
                                      "é necessária uma rápida configuração.\nDeseja configurar agora?"),
                       QStringLiteral("Atenção"), TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
        == BotaoSim) {
        // The result is ignored on purpose of flow: the settings dialog follows even when the
        // users window was cancelled.
        AbreUsuarios();
        ConfiguraAmbiente();
    }
    return true;
}

// ------------------------------------------------------------ windows

void TControladorConfiguracao::AjustaExibeJanela(TJanelaConfiguracao janela, TExibeJanela exibe)
{
    ExibeJanela(janela) = std::move(exibe);
}

bool TControladorConfiguracao::JanelaDisponivel(TJanelaConfiguracao janela) { return bool(ExibeJanela(janela)); }

bool TControladorConfiguracao::AbreProtocolos() { return AbreJanela(TJanelaConfiguracao::Protocolos); }
bool TControladorConfiguracao::AbrePeriodos() { return AbreJanela(TJanelaConfiguracao::Periodos); }
bool TControladorConfiguracao::AbreTiposPeriodos() { return AbreJanela(TJanelaConfiguracao::TiposPeriodos); }
bool TControladorConfiguracao::AbreUsuarios() { return AbreJanela(TJanelaConfiguracao::Usuarios); }

bool TControladorConfiguracao::AbreJanela(TJanelaConfiguracao janela)
{
    // A copy, not a reference: the running function survives if another one is registered for the
    // same window while it is open.
    const TExibeJanela exibe = ExibeJanela(janela);
    if (!exibe)
        return false;
    TFotoListas foto(Configuracao());
    // Windows can nest, so m_fotos works as a stack of pointers to local objects, and each exit
    // path must pop its own. Example: with periods open and period types over it, the list holds
    // two. A save in the inner window marks both, so cancelling the outer one afterwards returns
    // to that save, not to the state before the inner window opened.
    m_fotos.push_back(&foto);
    bool ok = false;
    try {
        ok = exibe();
    } catch (...) {
        m_fotos.pop_back();
        // Restaura comes before EsqueceAtuais, because the latter compares the current pointers
        // with the lists as they stand after the restore.
        foto.Restaura();
        EsqueceAtuais();
        throw;
    }
    m_fotos.pop_back();
    // Left without "&Ok": nothing of it may reach a later save.
    if (!ok) {
        foto.Restaura();
        EsqueceAtuais();
    }
    return ok;
}

namespace {
// Whether the list still holds the object (compared by address only: an
// object freed by a restore is never read).
bool Mantido(const TColecaoDeObjetosPersistentes& lista, const void* objeto)
{
    for (const TObjetoPersistente* o : lista.PegaItens())
        if (static_cast<const void*>(o) == objeto)
            return true;
    return false;
}
} // namespace

void TControladorConfiguracao::EsqueceAtuais()
{
    // What the return point held stays current (an outer window goes on
    // with it); what was made since is gone.
    const TConfiguracao& c = Configuracao();
    if (!Mantido(c.Protocolos, ProtocoloAtual))
        ProtocoloAtual = nullptr;
    if (!Mantido(c.Periodos, PeriodoAtual))
        PeriodoAtual = nullptr;
    if (!Mantido(c.TiposPeriodos, TipoPeriodoAtual))
        TipoPeriodoAtual = nullptr;
    // Rebuilt in the same order, leaving out periods no longer in the configuration, so the
    // editing list keeps no pointer to a freed object.
    QList<TPeriodo*> mantidos;
    for (TPeriodo* p : std::as_const(PeriodosEmEdicao))
        if (Mantido(c.Periodos, p))
            mantidos << p;
    PeriodosEmEdicao = mantidos;
    if (pControladorUsuarios)
        pControladorUsuarios->EsqueceAtuais();
}

// ------------------------------------------------------ settings dialog

void TControladorConfiguracao::PreencheAmbienteServico() { Ambiente.PreencheServico(Configuracao()); }

void TControladorConfiguracao::PreencheAmbientePadroes()
{
    TConfiguracao& c = Configuracao();
    const TUsuario* u = pSolvira->PegaUsuarioAtual();
    const TPerfilDeUsuario* perfil = u ? u->PegaPerfil() : nullptr;
    // PrivilegioMedico is a bit position, not a mask. If it were 2, privileges 5 (binary 101)
    // would give true and 3 (binary 011) false. No user or no profile counts as not a doctor.
    const bool medico = perfil && ((perfil->PegaPrivilegios() >> PrivilegioMedico) & 1);
    Ambiente.PreenchePadroes(c, c.PegaTelemedicina() == 1, c.PegaTelemedicina() == 2, medico, ListaPortasSeriais());
    if (pJanelaAmbiente)
        pJanelaAmbiente->MostraValores();
}

void TControladorConfiguracao::PreencheAmbienteRelatorios() { Ambiente.PreencheRelatorios(Configuracao()); }

QString TControladorConfiguracao::AvisoNaoApagarGravador()
{
    return QStringLiteral("Ao selecionar a opção de não apagar o gravador,\nos dados nele armazenados irão "
                          "permanecer e serão lidos novamente.\nO uso normal para EXAME_MRPA é permitir excluir "
                          "os dados do gravador.");
}

void TControladorConfiguracao::ConfiguraAmbiente()
{
    TConfiguracao& c = Configuracao();
    {
        // The inner block ends the wait cursor's life before the dialog runs.
        TCursorEspera espera;
        PreencheAmbienteServico();
        PreencheAmbientePadroes();
        PreencheAmbienteRelatorios();
        // The telemedicine window (Shift+F11) edits a copy, applied on "&Ok".
        Ambiente.Telemedicina = TValoresTelemedicina::De(c);
        Ambiente.DadosExameHabilitado = c.PegaTelemedicina() != 1;
        // Without a login controller both restricted pages stay hidden.
        Ambiente.PaginaPadroesVisivel = pControladorDeLogin && pControladorDeLogin->PegaPermissaoAlterarUsuarios();
        Ambiente.PaginaLimitesVisivel =
            pControladorDeLogin && pControladorDeLogin->PegaPermissaoVisualizarMedidas();
        // -1 means not tested since the dialog was opened; the echo tests below set 1 for
        // connected and 0 for failed.
        Ambiente.StatusWorklist = Ambiente.StatusEnvio = -1;
    }
    if (!pJanelaAmbiente)
        return;
    // PreencheAmbientePadroes has already shown the values, but the report options and the fields
    // set after it were not filled then.
    pJanelaAmbiente->MostraValores();
    // Cancelling needs no restore: only Ambiente was edited, and the next opening fills it again.
    if (!pJanelaAmbiente->Executa())
        return;
    TCursorEspera espera;
    QStringList avisos;
    // Warnings are collected during the copy and shown afterwards; they do not stop the save.
    Ambiente.CopiaPara(c, avisos);
    for (const QString& a : avisos)
        MostraMensagem(a, QStringLiteral("Pressoria"), TIconeMensagem::Exclamacao);
    if (!Ambiente.ApagarDadosMonitorMRPA)
        MostraMensagem(AvisoNaoApagarGravador(), QStringLiteral("Pressoria"), TIconeMensagem::Exclamacao);
    GravaConfiguracao();
}

void TControladorConfiguracao::TestaServidorWorklist(TTesteEco& teste, const QString& servidor,
                                                     const QString& porta, const QString& aeLocal,
                                                     const QString& aeChamado)
{
    // Connected before Inicia so that an immediate answer is not missed. The single-shot
    // connection keeps repeated tests on one object from piling up handlers. It ends with teste,
    // but the lambda holds this, so the controller must outlive a running test.
    QObject::connect(
        &teste, &TTesteEco::Concluido, &teste, [this](bool ligado) { Ambiente.StatusWorklist = ligado ? 1 : 0; },
        Qt::SingleShotConnection);
    teste.Inicia(servidor, porta, aeLocal, aeChamado);
}

void TControladorConfiguracao::TestaServidorEnvio(TTesteEco& teste, const QString& servidor, const QString& porta,
                                                  const QString& aeLocal, const QString& aeChamado)
{
    QObject::connect(
        &teste, &TTesteEco::Concluido, &teste, [this](bool ligado) { Ambiente.StatusEnvio = ligado ? 1 : 0; },
        Qt::SingleShotConnection);
    teste.Inicia(servidor, porta, aeLocal, aeChamado);
}

bool TControladorConfiguracao::PegaApagarDadosMonitorMRPA() const { return Configuracao().PegaApagarDadosMonitorMRPA(); }

bool TControladorConfiguracao::PegaMarcarMedidasDefaultMRPA() const
{
    return Configuracao().PegaMarcarMedidasDefaultMRPA();
}

const QStringList& TControladorConfiguracao::PegaListaIntervalos()
{
    // The member is refilled at each call and returned by reference, so a caller that needs the
    // old list must copy it. The leading :: reaches the free function, which the method of the
    // same name hides.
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
