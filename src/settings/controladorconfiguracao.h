#pragma once
// The settings controller: loads the settings at start and applies the
// skin, saves them, asks the first-run question, changes the skin, opens
// the protocol, period, period-type and users windows and the settings
// dialog, keeps the libraries' rules, and answers the interval look-ups and
// two home-recorder flags. One instance per run, made by the application
// context first among the controllers.
#include "settings/ambiente.h"
#include "store/controlador.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TEscolhaPele;
class TFotoListas;
class TPeriodo;
class TProtocoloMRPA;
class TTesteEco;
class TTipoPeriodo;
struct TTelaPeriodos;
struct TTelaProtocolos;
struct TTelaTiposPeriodos;

// The windows the controller opens, made by the settings window library.
enum class TJanelaConfiguracao { Protocolos, Periodos, TiposPeriodos, Usuarios };

// The settings dialog "Ambiente" as the controller drives it: the resident
// window, registered when it is made.
class TJanelaAmbiente {
public:
    virtual ~TJanelaAmbiente() = default;
    // The controls take the model's values.
    virtual void MostraValores() = 0;
    // Shows the dialog modally: true on an accepted "&Ok" (the model then
    // holds the controls' values, already checked).
    virtual bool Executa() = 0;
};
extern TJanelaAmbiente* pJanelaAmbiente;

class TControladorConfiguracao : public TControlador {
public:
    TControladorConfiguracao();
    ~TControladorConfiguracao() override;

    // The protocol, period and period-type libraries' current entries
    // (references into the settings object's lists) and name lists.
    TProtocoloMRPA* ProtocoloAtual = nullptr;
    int IndiceProtocoloAtual = -1;
    QStringList ListaNomesProtocolos;
    TPeriodo* PeriodoAtual = nullptr;
    int IndicePeriodoAtual = -1;
    QStringList ListaNomesPeriodos;
    TTipoPeriodo* TipoPeriodoAtual = nullptr;
    int IndiceTipoPeriodoAtual = -1;
    QStringList ListaNomesTiposPeriodos;
    QStringList ListaIntervalos;

    // Loads settings row 1 (or the factory values) and applies the skin:
    // a skin file when one is named, else the stored style.
    void CarregaConfiguracao();
    // Stores the style and skin file in the settings and applies them.
    void AplicaPele(int estilo, const QString& arquivo);
    // The skin chooser; on "&Ok" the choice is applied and saved.
    void MudarPele();
    // Saves the settings object (row, workstation values and lists).
    void GravaConfiguracao();
    // On the first run of this workstation, once the users window and the
    // settings dialog exist: clears the flag, saves it and asks whether to
    // set up now (Yes: users window, then settings dialog). Answers whether
    // the question was asked; without the windows the flag stays on.
    bool VerificaPrimeiraExecucao();

    // The library and users windows, modal. A window closed without its
    // "&Ok" leaves the five lists as they were when it opened (or at its
    // last save). Answers whether it closed with "&Ok".
    bool AbreProtocolos();
    bool AbrePeriodos();
    bool AbreTiposPeriodos();
    bool AbreUsuarios();
    // Makes a window and shows it modally; true on "&Ok". Installed by the
    // window library; without one nothing opens.
    using TExibeJanela = std::function<bool()>;
    static void AjustaExibeJanela(TJanelaConfiguracao janela, TExibeJanela exibe);
    static bool JanelaDisponivel(TJanelaConfiguracao janela);

    // ------------------------------------------------ settings dialog
    // The dialog's state, filled from the settings before each showing.
    TModeloAmbiente Ambiente;
    void ConfiguraAmbiente();
    void PreencheAmbienteServico();
    void PreencheAmbientePadroes();
    void PreencheAmbienteRelatorios();
    // The warning shown on every "&Ok" with the recorder erase unticked.
    static QString AvisoNaoApagarGravador();
    // "Testar" of the worklist and store groups, with the group's texts;
    // the answer sets Ambiente's status through 'teste'.
    void TestaServidorWorklist(TTesteEco& teste, const QString& servidor, const QString& porta,
                               const QString& aeLocal, const QString& aeChamado);
    void TestaServidorEnvio(TTesteEco& teste, const QString& servidor, const QString& porta,
                            const QString& aeLocal, const QString& aeChamado);

    // ------------------------------------------------ protocol library
    // The open window's state (null while closed) and the editing page's
    // periods: adding, removing and clearing act on this list; an accepted
    // "&Ok" of the page gives it to the protocol, "&Cancelar" drops it.
    TTelaProtocolos* TelaProtocolos = nullptr;
    QList<TPeriodo*> PeriodosEmEdicao;
    const QStringList& PegaListaNomesProtocolos();
    void MostraProtocolo(int indice);
    void EditaProtocolo(int indice);
    int NovoProtocolo(const QString& nome, int tipo, int duracao, int tipoDuracao, int descarte, int tipoDescarte,
                      int gravador, bool efetuarDesenco, bool unificarPeriodos, const QString& observacoes);
    int AlteraProtocolo(const QString& nome, int duracao, int tipoDuracao, int descarte, int tipoDescarte,
                        int gravador, bool efetuarDesenco, bool unificarPeriodos, const QString& observacoes);
    void ExcluiProtocolo(int indice);
    bool ValidaEGravaProtocolo();
    // The period at that position of the library list.
    void AdicionaPeriodoAoProtocolo(int indicePeriodo);
    void RemovePeriodoDoProtocolo(int linha);
    void LimpaPeriodosDoProtocolo();
    // An exam names the protocol. A protocol never saved (identifier 0) is
    // in no exam.
    bool ProtocoloEmUso(int id);

    // ------------------------------------------------ period library
    TTelaPeriodos* TelaPeriodos = nullptr;
    const QStringList& PegaListaNomesPeriodos();
    void MostraPeriodo(int indice);
    void EditaPeriodo(int indice);
    // Type and interval: the editing page's choices (the type by position).
    int NovoPeriodo(const QString& nome, const QString& horaInicial, const QString& horaFinal, bool bip);
    int AlteraPeriodo(const QString& nome, const QString& horaInicial, const QString& horaFinal, bool bip);
    void ExcluiPeriodo(int indice);
    // A protocol uses the period: a stored link, or one held in memory
    // (the lists, the protocol page being edited).
    bool PeriodoEmUso(const TPeriodo* periodo);

    // ------------------------------------------------ period-type library
    TTelaTiposPeriodos* TelaTiposPeriodos = nullptr;
    const QStringList& PegaListaNomesTiposPeriodos();
    void MostraTipoPeriodo(int indice);
    void EditaTipoPeriodo(int indice);
    int NovoTipoPeriodo(const QString& nome, int tipo, const TLimites& limites);
    int AlteraTipoPeriodo(const QString& nome, int tipo, const TLimites& limites);
    void ExcluiTipoPeriodo(int indice);
    // A period uses the type: a stored row or a period of the list.
    bool TipoPeriodoEmUso(const TTipoPeriodo* tipo);

    bool PegaApagarDadosMonitorMRPA() const;
    bool PegaMarcarMedidasDefaultMRPA() const;

    // The measurement intervals (table INTERVALOS); the list is refilled on
    // each call and callers copy it.
    const QStringList& PegaListaIntervalos();
    QString PegaDescricaoIntervalo(int minutos);
    int PegaMinutosIntervalo(const QString& descricao);

    // The skin in force in the main window (style and skin file).
    int PegaEstiloAplicado() const { return m_estiloAplicado; }
    QString PegaArquivoSkinAplicado() const { return m_arquivoAplicado; }

    // The chooser's window: shows it modally over 'escolha'; true on "&Ok".
    // Installed by the window library; without it MudarPele does nothing.
    using TExibeEscolhaPele = std::function<bool(TEscolhaPele& escolha)>;
    static void AjustaExibeEscolhaPele(TExibeEscolhaPele exibe);

private:
    void AplicaNaJanelaPrincipal(int estilo, const QString& arquivo);
    bool AbreJanela(TJanelaConfiguracao janela);
    // The current entries point into the lists: forgotten when the lists
    // are put back.
    void EsqueceAtuais();
    void MostraPeriodosEmEdicao();

    // Return points of the windows open now, innermost last.
    std::vector<TFotoListas*> m_fotos;

    int m_estiloAplicado = 2;
    QString m_arquivoAplicado;
};

extern TControladorConfiguracao* pControladorConfiguracao;
