#pragma once
// The state of the settings dialog "Ambiente" apart from its widgets: what
// each control shows, filled from the settings object (copy-in), checked
// and copied back on "&Ok" (copy-out). The dialog's widgets only mirror
// these values; tests drive the model without painting.
#include "settings/configuracaotelemedicina.h"
#include "settings/limitestexto.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class TConfiguracao;

// The check boxes of one report page, in the order of the page.
enum TOpcaoRelatorio : int {
    OpDadosExame,
    OpLaudo,
    OpMedidas,
    OpEstatisticasTotal,
    OpEstatisticasTotalEPeriodos,
    OpTendenciasTotal,
    OpTendenciasTotalEPeriodos,
    OpCorrelacaoTotal,
    OpCorrelacaoTotalEPeriodos,
    OpHistogramasTotal,
    OpHistogramasTotalEPeriodos,
    OpCargasPressoricasTotal,
    OpCargasPressoricasTotalEPeriodos,
    OpResumoExame,
    OpEvolucao,
    OpResumoEstatistica,
    OpDescensoAscenso, // MAPA only, like the two below
    OpMediaHoraria,
    OpIARA,
    QuantidadeOpcoesRelatorio
};

struct TRelatorioAmbiente {
    std::array<bool, QuantidadeOpcoesRelatorio> opcoes{};
    int todasMedidas = 0;       // "Quais Medidas Imprimir ?"
    int hachurados = 0;         // "Imprimir Gráficos ?"
    int abaixoDosLimites = 0;   // "Imprimir Abaixo dos Limites ?": 0 "Não", 1 "Sim"
    int assinatura = 0;         // "Imprimir Assinatura Digitalizada ?"
    int corNormal = 0, corAcimaNormal = 0, corAbaixoNormal = 0; // red in the lowest byte
    bool operator==(const TRelatorioAmbiente&) const = default;
};

// One port list of a recorder: its enable box and the chosen device.
struct TGravadorAmbiente {
    bool habilitado = false;
    int indicePorta = -1; // in TModeloAmbiente::Portas; -1 none
};

class TModeloAmbiente {
public:
    // Groups of the "Limites de Normalidade Padrão" page.
    enum TGrupoLimites { LimitesMRPA, LimitesMAPA24h, LimitesVigilia, LimitesSono, QuantidadeGruposLimites };
    enum TGravador { RIVO, ZozaDO, V58317, KD5093, QuantidadeGravadores };
    enum TPagina { PaginaServico, PaginaPadroes, PaginaDiarios, PaginaLimites, PaginaRelatorios, PaginaIntegrador };

    // ------------------------------------------ "Dados do Serviço"
    QString NomeServico, EnderecoServico, FoneServico, EmailServico;
    QByteArray Logo;            // BMP file bytes; empty: "Sem logotipo"
    bool LogoAlterado = false;
    void AlteraLogo(const QByteArray& bmp);
    void ExcluiLogo();

    // ------------------------------------------ "Sistema"
    QStringList ProtocolosMRPA, ProtocolosMAPA; // names, in library order
    QList<int> IdsProtocolosMRPA, IdsProtocolosMAPA;
    int IndiceProtocoloMRPA = -1, IndiceProtocoloMAPA = -1;
    QStringList Usuarios;
    QList<int> IdsUsuarios;
    int IndiceUsuarioPadrao = -1;
    int IndiceResponsavelPadrao = -1;
    bool AutoLogin = false;
    bool MostrarListaVariaveisExame = false;
    bool MostrarGraficosThumb = false;
    int MetodoITB = 0;
    // Telemedicine central hides the responsible group and the automatic
    // login; the remote point disables the two user lists and the login box.
    bool ResponsavelVisivel = true, AutoLoginVisivel = true;
    bool UsuariosHabilitados = true;

    // ------------------------------------------ "Avaliação da Função Renal"
    bool Cockcroft = false, Sanaka = false;

    // ------------------------------------------ "Gravadores"
    bool AvisoMonitorIniciadoMRPA = false, MarcarMedidaConsultorioMRPA = false, ApagarDadosMonitorMRPA = false,
         ImprimirDiarioMRPA = false, AvisoMonitorIniciadoMAPA = false, ImprimirDiarioMAPA = false;
    int TipoManguito = 0, PressaoMaxima = 0;
    bool MostrarMedidas = false;
    QStringList Portas; // device names present on the machine
    std::array<TGravadorAmbiente, QuantidadeGravadores> Gravadores{};

    // ------------------------------------------ "Dicom"
    QString ServidorWorklist, PortaWorklist, LocalAEWorklist, TargetAEWorklist;
    QString ServidorEnvio, PortaEnvio, LocalAEEnvio, TargetAEEnvio;
    bool ApagarArquivos = false;
    int Encapsulamento = 0;
    // Status images of the two servers: -1 not tested, 0 off, 1 on.
    int StatusWorklist = -1, StatusEnvio = -1;

    // ------------------------------------------ "Diários"
    QByteArray DiarioMAPA, DiarioMRPA; // rich text as stored
    bool DiarioMAPAModificado = false, DiarioMRPAModificado = false;

    // ------------------------------------------ limits and reports
    std::array<TLimitesTexto, QuantidadeGruposLimites> Limites{};
    TRelatorioAmbiente RelatorioMRPA, RelatorioMAPA;
    bool DadosExameHabilitado = true; // off at a telemedicine central

    // ------------------------------------------ "Integrador" (hidden)
    bool IntegradorAtivado = false;
    QString PortaIntegradorLocal, IPIntegradorRemoto, PortaIntegradorRemoto;

    // ------------------------------------------ Shift+F11
    TValoresTelemedicina Telemedicina;

    // ------------------------------------------ rights (at every show)
    bool PaginaPadroesVisivel = true, PaginaLimitesVisivel = true;

    // Copy-in, in the three groups the settings controller fills.
    // 'central' and 'remota' are the station's telemedicine flags;
    // 'medico' whether the logged-in user's profile has the doctor bit.
    void PreencheServico(const TConfiguracao& c);
    void PreenchePadroes(TConfiguracao& c, bool central, bool remota, bool medico, const QStringList& portas);
    void PreencheRelatorios(const TConfiguracao& c);

    // The first field that cannot be stored, with its message (named as the
    // dialog shows it); empty when every field is good. The dialog stays
    // open on a refusal and nothing is copied.
    struct TErro {
        QString campo;    // object name of the field
        QString mensagem;
    };
    TErro Valida() const;

    // Copy-out, in the dialog's order. Raises std::invalid_argument when
    // Valida refuses (nothing is changed then). 'avisos' gets the port
    // rule's messages; the caller shows them.
    void CopiaPara(TConfiguracao& c, QStringList& avisos) const;

    // Message of the port rule and caption of each recorder.
    static QString MensagemSemPorta(TGravador g);
    // Names of the 24 limit fields ("MaiorLimitePAS_VG") and what the
    // refusal calls each; 'campo' in TLimites' order.
    static QString NomeCampoLimite(int grupo, int campo);
    static QString DescricaoCampoLimite(int grupo, int campo);

private:
    // What the user-list selection shown at copy-in was, so that an
    // untouched list keeps a default user the list does not hold.
    int m_indiceUsuarioMostrado = -1;
    bool m_usuarioPadraoNaLista = false;
};

// The text of a stored integer for a field; a decimal text back, or false.
bool TextoInteiro(const QString& texto, int& valor);
