/*
 * Carries the settings between a TConfiguracao and the values edited on the settings screen, in
 * both directions. PreencheServico, PreenchePadroes and PreencheRelatorios copy in, Valida checks
 * the typed texts, and CopiaPara validates again and writes back. Repeated groups (report options,
 * limits, recorders) go through tables of getter and setter pairs, so the position in a table must
 * match the position in the model's arrays. CopiaPara relies on what the copy-in left behind:
 * identifier lists parallel to the shown names, the port list, the user index first shown and the
 * change flags. All three copy-ins therefore belong before it.
 */
#include "settings/ambiente.h"

#include "store/configuracao.h"
#include "store/protocolo.h"
#include "store/usuario.h"

#include <iterator>
#include <stdexcept>

// Accepts surrounding blanks and a sign, but nothing else beside the digits: " 104 " gives 104,
// while "", "12a" or a number too large for an int return false. On failure valor keeps what the
// caller put in it, and CopiaPara builds its default of 0 on that.
bool TextoInteiro(const QString& texto, int& valor)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (ok)
        valor = v;
    return ok;
}

namespace {

using TPegaBool = bool (TConfiguracao::*)() const;
using TAjustaBool = void (TConfiguracao::*)(const bool&);
using TPegaInt = int (TConfiguracao::*)() const;
using TAjustaInt = void (TConfiguracao::*)(const int&);

// Expands to two initialisers, getter first, so the structs below must declare the getter before
// the setter. PROP(CorNormalMRPA) gives the addresses of PegaCorNormalMRPA and
// AjustaCorNormalMRPA.
#define PROP(Nome) &TConfiguracao::Pega##Nome, &TConfiguracao::Ajusta##Nome

// A boolean setting as a pair of member pointers, called on a given object as (c.*p.pega)(). One
// loop can then serve many settings.
struct TPropBool {
    TPegaBool pega;
    TAjustaBool ajusta;
};
struct TPropInt {
    TPegaInt pega;
    TAjustaInt ajusta;
};

// The report check boxes of each page, in TOpcaoRelatorio order; the home
// page has no sleep-dip, hourly-mean or IARA box.
const TPropBool kOpcoesMRPA[] = {
    {PROP(ImprimeDadosExameMRPA)},
    {PROP(ImprimeLaudoMRPA)},
    {PROP(ImprimeMedidasMRPA)},
    {PROP(ImprimeEstatisticasTotalMRPA)},
    {PROP(ImprimeEstatisticasTotalEPeriodosMRPA)},
    {PROP(ImprimeTendenciasTotalMRPA)},
    {PROP(ImprimeTendenciasTotalEPeriodosMRPA)},
    {PROP(ImprimeCorrelacaoTotalMRPA)},
    {PROP(ImprimeCorrelacaoTotalEPeriodosMRPA)},
    {PROP(ImprimeHistogramasTotalMRPA)},
    {PROP(ImprimeHistogramasTotalEPeriodosMRPA)},
    {PROP(ImprimeCargasPressoricasTotalMRPA)},
    {PROP(ImprimeCargasPressoricasTotalEPeriodosMRPA)},
    {PROP(ImprimeResumoExameMRPA)},
    {PROP(ImprimeEvolucaoMRPA)},
    {PROP(ImprimeResumoEstatisticaMRPA)},
};
// The first sixteen entries follow the order of kOpcoesMRPA, and the three extra ones come last,
// at positions 16 to 18. The position is the index into opcoes for both reports, so an entry
// inserted in the middle would tie every later box to another setting.
const TPropBool kOpcoesMAPA[] = {
    {PROP(ImprimeDadosExameMAPA)},
    {PROP(ImprimeLaudoMAPA)},
    {PROP(ImprimeMedidasMAPA)},
    {PROP(ImprimeEstatisticasTotalMAPA)},
    {PROP(ImprimeEstatisticasTotalEPeriodosMAPA)},
    {PROP(ImprimeTendenciasTotalMAPA)},
    {PROP(ImprimeTendenciasTotalEPeriodosMAPA)},
    {PROP(ImprimeCorrelacaoTotalMAPA)},
    {PROP(ImprimeCorrelacaoTotalEPeriodosMAPA)},
    {PROP(ImprimeHistogramasTotalMAPA)},
    {PROP(ImprimeHistogramasTotalEPeriodosMAPA)},
    {PROP(ImprimeCargasPressoricasTotalMAPA)},
    {PROP(ImprimeCargasPressoricasTotalEPeriodosMAPA)},
    {PROP(ImprimeResumoExameMAPA)},
    {PROP(ImprimeEvolucaoMAPA)},
    {PROP(ImprimeResumoEstatisticaMAPA)},
    {PROP(ImprimeDescensoAscensoMAPA)},
    {PROP(ImprimeMediaHorariaMAPA)},
    {PROP(ImprimeIARAMAPA)},
};

// Describes one report, so that LeRelatorio and GravaRelatorio work for both. The count travels
// with the pointer because the two option tables differ in length.
struct TPropRelatorio {
    const TPropBool* opcoes;
    int quantidade;
    TPropBool todasMedidas, hachurados, abaixo, assinatura;
    TPropInt corNormal, corAcima, corAbaixo;
};
// The values are matched to the members by position. The three colours share one type, as do the
// four flags, so swapping two of them would still compile and silently exchange settings.
const TPropRelatorio kRelatorioMRPA = {kOpcoesMRPA,
                                       int(std::size(kOpcoesMRPA)),
                                       {PROP(ImprimeTodasMedidasMRPA)},
                                       {PROP(ImprimeHachuradosMRPA)},
                                       {PROP(ImprimeAbaixoDosLimitesMRPA)},
                                       {PROP(ImprimeAssinaturaDigitalizadaMRPA)},
                                       {PROP(CorNormalMRPA)},
                                       {PROP(CorAcimaNormalMRPA)},
                                       {PROP(CorAbaixoNormalMRPA)}};
const TPropRelatorio kRelatorioMAPA = {kOpcoesMAPA,
                                       int(std::size(kOpcoesMAPA)),
                                       {PROP(ImprimeTodasMedidasMAPA)},
                                       {PROP(ImprimeHachuradosMAPA)},
                                       {PROP(ImprimeAbaixoDosLimitesMAPA)},
                                       {PROP(ImprimeAssinaturaDigitalizadaMAPA)},
                                       {PROP(CorNormalMAPA)},
                                       {PROP(CorAcimaNormalMAPA)},
                                       {PROP(CorAbaixoNormalMAPA)}};

// The four groups of default limits.
struct TPropLimites {
    TLimites (TConfiguracao::*pega)() const;
    void (TConfiguracao::*ajusta)(const TLimites&);
};
// Group order for the whole model: Limites, kSufixoGrupo and kNomeGrupo use the same index.
const TPropLimites kLimites[TModeloAmbiente::QuantidadeGruposLimites] = {
    {PROP(LimitesPT)}, {PROP(LimitesTOT)}, {PROP(LimitesVG)}, {PROP(LimitesSN)}};

struct TPropGravador {
    TPropBool habilitado;
    QString (TConfiguracao::*pegaPorta)() const;
    void (TConfiguracao::*ajustaPorta)(const QString&);
};
// Indexed like Gravadores and by the value of TGravador, to which CopiaPara converts the loop
// index when it asks for a warning text.
const TPropGravador kGravadores[TModeloAmbiente::QuantidadeGravadores] = {
    {{PROP(ABPM04Habilitado)}, PROP(PortaComABPM04)},
    {{PROP(BlueBP05Habilitado)}, PROP(PortaComBlueBP05)},
    {{PROP(58317Habilitado)}, PROP(PortaCom58317)},
    {{PROP(KD5093Habilitado)}, PROP(PortaComKD5093)},
};

#undef PROP

void LeRelatorio(const TConfiguracao& c, const TPropRelatorio& p, TRelatorioAmbiente& r)
{
    // The shorter table fills only positions 0 to 15, so clearing first leaves the boxes this
    // report lacks off, whatever r held before.
    r.opcoes.fill(false);
    for (int i = 0; i < p.quantidade; ++i)
        r.opcoes[size_t(i)] = (c.*p.opcoes[i].pega)();
    r.todasMedidas = (c.*p.todasMedidas.pega)() ? 1 : 0;
    r.hachurados = (c.*p.hachurados.pega)() ? 1 : 0;
    r.corNormal = (c.*p.corNormal.pega)();
    r.corAcimaNormal = (c.*p.corAcima.pega)();
    r.corAbaixoNormal = (c.*p.corAbaixo.pega)();
}

// Mirror of LeRelatorio. It stops at the table's own length, so options beyond it are not written,
// and any non-zero todasMedidas or hachurados is stored as true.
void GravaRelatorio(TConfiguracao& c, const TPropRelatorio& p, const TRelatorioAmbiente& r)
{
    for (int i = 0; i < p.quantidade; ++i)
        (c.*p.opcoes[i].ajusta)(r.opcoes[size_t(i)]);
    (c.*p.todasMedidas.ajusta)(r.todasMedidas != 0);
    (c.*p.hachurados.ajusta)(r.hachurados != 0);
    (c.*p.corNormal.ajusta)(r.corNormal);
    (c.*p.corAcima.ajusta)(r.corAcimaNormal);
    (c.*p.corAbaixo.ajusta)(r.corAbaixoNormal);
}

const char* const kSufixoGrupo[] = {"_PT", "_TOT", "_VG", "_SN"};
const char* const kNomeGrupo[] = {"MRPA", "MAPA 24h", "Vigília", "Sono"};
// Field order shared with kDescricaoCampo and with the field index that Para reports to Valida. A
// change of order here must be made in all of them.
const char* const kNomeCampo[] = {"MaiorLimitePAS", "MenorLimitePAS", "MaiorLimitePAD",
                                  "MenorLimitePAD", "MaiorLimiteFC",  "MenorLimiteFC"};
const char* const kDescricaoCampo[] = {"Maior PAS", "Menor PAS", "Maior PAD", "Menor PAD", "Maior FP", "Menor FP"};

} // namespace

// --------------------------------------------------------------- logo

void TModeloAmbiente::AlteraLogo(const QByteArray& bmp)
{
    Logo = bmp;
    LogoAlterado = true;
}

void TModeloAmbiente::ExcluiLogo()
{
    // An empty logo is a change too: with the flag set, CopiaPara writes the empty value over the
    // stored one.
    Logo.clear();
    LogoAlterado = true;
}

// ------------------------------------------------------------- copy-in

void TModeloAmbiente::PreencheServico(const TConfiguracao& c)
{
    NomeServico = c.PegaNomeServico();
    EnderecoServico = c.PegaEnderecoServico();
    FoneServico = c.PegaFoneServico();
    EmailServico = c.PegaEmailServico();
    Logo = c.PegaLogo();
    // The flags are cleared along with the fresh values, so CopiaPara leaves the stored logo and
    // diaries alone unless something changes them afterwards.
    LogoAlterado = false;
    DiarioMAPA = c.PegaDiarioMAPA();
    DiarioMRPA = c.PegaDiarioMRPA();
    DiarioMAPAModificado = false;
    DiarioMRPAModificado = false;
}

// Rebuilds the lists from nothing, so a second call does not duplicate entries. The three modes
// shape the page: central hides the responsible and auto-login fields, remota disables the user
// choices, and without medico no default responsible is looked up.
void TModeloAmbiente::PreenchePadroes(TConfiguracao& c, bool central, bool remota, bool medico,
                                      const QStringList& portas)
{
    ProtocolosMRPA.clear();
    ProtocolosMAPA.clear();
    IdsProtocolosMRPA.clear();
    IdsProtocolosMAPA.clear();
    IndiceProtocoloMRPA = IndiceProtocoloMAPA = -1;
    for (int i = 0; i < c.Protocolos.PegaQuantidade(); ++i) {
        const auto* p = c.Protocolos.Item<TProtocoloMRPA>(i);
        // Type 0 goes to the MAPA lists and every other type to the MRPA ones. Name and identifier
        // are appended to the same side, which keeps their positions equal; CopiaPara turns a
        // chosen position back into an identifier through this.
        const bool mapa = p->PegaTipo() == 0;
        (mapa ? ProtocolosMAPA : ProtocolosMRPA) << p->PegaNome();
        (mapa ? IdsProtocolosMAPA : IdsProtocolosMRPA) << p->PegaID();
    }
    // indexOf gives -1 when the stored default is not in the list, which shows as no choice and
    // leaves the stored identifier untouched on saving.
    IndiceProtocoloMRPA = int(IdsProtocolosMRPA.indexOf(c.PegaIDProtocoloPadrao()));
    IndiceProtocoloMAPA = int(IdsProtocolosMAPA.indexOf(c.PegaIDProtocoloPadraoMAPA()));
    // A protocol made in this run and not saved yet has no identifier: none
    // of them is the default.
    if (c.PegaIDProtocoloPadrao() == 0)
        IndiceProtocoloMRPA = -1;
    if (c.PegaIDProtocoloPadraoMAPA() == 0)
        IndiceProtocoloMAPA = -1;

    Usuarios.clear();
    IdsUsuarios.clear();
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i) {
        const auto* u = c.Usuarios.Item<TUsuario>(i);
        Usuarios << u->PegaNome();
        IdsUsuarios << u->PegaID();
    }
    const int usuario = int(IdsUsuarios.indexOf(c.PegaIDUsuarioPadrao()));
    m_usuarioPadraoNaLista = usuario >= 0;
    IndiceUsuarioPadrao = usuario >= 0 ? usuario : (Usuarios.isEmpty() ? -1 : 0);
    m_indiceUsuarioMostrado = IndiceUsuarioPadrao;
    // Unlike the default user, there is no fall-back to the first entry: -1 stays and CopiaPara
    // keeps the stored responsible.
    IndiceResponsavelPadrao = medico ? int(IdsUsuarios.indexOf(c.PegaIDResponsavelPadrao())) : -1;
    AutoLogin = c.PegaAutoLogin();
    MostrarListaVariaveisExame = c.PegaMostrarListaVariaveisExame();
    MostrarGraficosThumb = c.PegaMostrarGraficosThumb();
    ResponsavelVisivel = AutoLoginVisivel = !central;
    UsuariosHabilitados = !remota;

    Cockcroft = c.PegaMostrarCockoft();
    Sanaka = c.PegaMostrarSanaka();

    ServidorWorklist = c.PegaServidorWorklist();
    // Ports are held as text because they are edited as text; CopiaPara converts them back.
    PortaWorklist = QString::number(c.PegaPortaWorklist());
    LocalAEWorklist = c.PegaLocalAEWorklist();
    TargetAEWorklist = c.PegaTargetAEWorklist();
    ServidorEnvio = c.PegaServidorEnvio();
    PortaEnvio = QString::number(c.PegaPortaEnvio());
    LocalAEEnvio = c.PegaLocalAEEnvio();
    TargetAEEnvio = c.PegaTargetAEEnvio();
    ApagarArquivos = c.PegaApagarArquivosDicom();
    Encapsulamento = c.PegaEncapsulamentoDicom();

    AvisoMonitorIniciadoMRPA = c.PegaAvisoMonitorIniciadoMRPA();
    MarcarMedidaConsultorioMRPA = c.PegaMarcarMedidasDefaultMRPA();
    ApagarDadosMonitorMRPA = c.PegaApagarDadosMonitorMRPA();
    ImprimirDiarioMRPA = c.PegaImprimirDiarioMRPA();
    AvisoMonitorIniciadoMAPA = c.PegaAvisoMonitorIniciadoMAPA();
    ImprimirDiarioMAPA = c.PegaImprimirDiarioMAPA();
    TipoManguito = c.PegaTipoManguito();
    PressaoMaxima = c.PegaPressaoMaxima();
    MostrarMedidas = c.PegaMostraMedidas();
    // Must be set before the loop below, which looks up each recorder's stored port in this list.
    Portas = portas;
    for (int g = 0; g < QuantidadeGravadores; ++g) {
        const TPropGravador& p = kGravadores[g];
        Gravadores[size_t(g)].habilitado = (c.*p.habilitado.pega)();
        const QString porta = (c.*p.pegaPorta)();
        // A port that is stored but absent from the list also becomes -1. Saving then warns if the
        // recorder is enabled, and the stored name survives.
        Gravadores[size_t(g)].indicePorta = porta.isEmpty() ? -1 : int(Portas.indexOf(porta));
    }

    for (int g = 0; g < QuantidadeGruposLimites; ++g)
        Limites[size_t(g)] = TLimitesTexto::De((c.*kLimites[g].pega)());

    IntegradorAtivado = c.PegaIntegradorAtivado();
    PortaIntegradorLocal = QString::number(c.PegaPortaServidorLocal());
    IPIntegradorRemoto = c.PegaIPServidorRemoto();
    PortaIntegradorRemoto = QString::number(c.PegaPortaServidorRemoto());

    // These two values of each report are filled here and not by PreencheRelatorios, so both calls
    // are needed for a complete report page.
    RelatorioMRPA.abaixoDosLimites = c.PegaImprimeAbaixoDosLimitesMRPA() ? 1 : 0;
    RelatorioMRPA.assinatura = c.PegaImprimeAssinaturaDigitalizadaMRPA() ? 1 : 0;
    RelatorioMAPA.abaixoDosLimites = c.PegaImprimeAbaixoDosLimitesMAPA() ? 1 : 0;
    RelatorioMAPA.assinatura = c.PegaImprimeAssinaturaDigitalizadaMAPA() ? 1 : 0;
}

void TModeloAmbiente::PreencheRelatorios(const TConfiguracao& c)
{
    LeRelatorio(c, kRelatorioMRPA, RelatorioMRPA);
    LeRelatorio(c, kRelatorioMAPA, RelatorioMAPA);
    MetodoITB = c.PegaMetodoITB();
}

// ---------------------------------------------------------- validation

QString TModeloAmbiente::NomeCampoLimite(int grupo, int campo)
{
    // Builds the name by which Valida points at the field in error: group 2, field 0 gives
    // "MaiorLimitePAS_VG". Neither index is checked, so they must lie within the tables.
    return QLatin1String(kNomeCampo[campo]) + QLatin1String(kSufixoGrupo[grupo]);
}

QString TModeloAmbiente::DescricaoCampoLimite(int grupo, int campo)
{
    // The texts hold accented letters in UTF-8, hence fromUtf8: group 2, field 0 reads "Maior PAS
    // (Vigília)".
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kDescricaoCampo[campo]),
                                         QString::fromUtf8(kNomeGrupo[grupo]));
}

// Returns the first error found, limits in group order and then the integrator ports, with the
// field's name and the message. An empty message means all is well. The DICOM ports are not
// checked, since CopiaPara accepts any text for them.
TModeloAmbiente::TErro TModeloAmbiente::Valida() const
{
    TLimites limites;
    // Para sets this to the failing field, which then selects both the field name and its
    // description.
    int k = 0;
    for (int g = 0; g < QuantidadeGruposLimites; ++g)
        if (!Limites[size_t(g)].Para(limites, &k))
            return {NomeCampoLimite(g, k),
                    QStringLiteral("Preencha o limite de normalidade %1 com um número.").arg(DescricaoCampoLimite(g, k))};
    int v = 0;
    // The texts are held by reference, which is fine because the array does not outlive this call
    // on the model.
    const struct {
        const QString& texto;
        const char* campo;
        const char* nome;
    } portas[] = {{PortaIntegradorLocal, "pEditPortaIntegradorLocal", "Porta do Servidor Local"},
                  {PortaIntegradorRemoto, "pEditPortaIntegradorRemoto", "Porta do Servidor Integrador"}};
    for (const auto& p : portas)
        if (!TextoInteiro(p.texto, v))
            return {QLatin1String(p.campo),
                    QStringLiteral("Preencha a %1 do Integrador com um número.").arg(QLatin1String(p.nome))};
    return {};
}

// ------------------------------------------------------------ copy-out

QString TModeloAmbiente::MensagemSemPorta(TGravador g)
{
    // Same order as TGravador and kGravadores; a recorder added to one must be added here at the
    // same position.
    static const char* const nomes[] = {"Rerovuru RIVO-04/05", "Rerovuru ZozaDO-05", "Velantis 58317",
                                        "Velantis 5093"};
    return QStringLiteral("Não existe a porta serial selecionada para o gravador %1.").arg(QLatin1String(nomes[g]));
}

// Writes the model into c. Invalid texts throw before the first setter runs, so c is then
// unchanged. A recorder without a usable port is no error: it only appends a message to avisos,
// which is not cleared here, and the copy goes on.
void TModeloAmbiente::CopiaPara(TConfiguracao& c, QStringList& avisos) const
{
    if (!Valida().mensagem.isEmpty())
        throw std::invalid_argument(Valida().mensagem.toStdString());
    // Starts from 0 and ignores the result, so "abc" or an empty text gives 0. For the integrator
    // ports that case cannot arise, as Valida has already refused it.
    auto inteiro = [](const QString& texto) {
        int v = 0;
        TextoInteiro(texto, v);
        return v;
    };

    c.AjustaNomeServico(NomeServico);
    c.AjustaEnderecoServico(EnderecoServico);
    c.AjustaFoneServico(FoneServico);
    c.AjustaEmailServico(EmailServico);
    if (LogoAlterado)
        c.AjustaLogo(Logo);
    // A default protocol, user or responsible is taken by position; a list
    // the user left without a choice keeps the stored one.
    if (IndiceProtocoloMRPA >= 0 && IndiceProtocoloMRPA < IdsProtocolosMRPA.size())
        c.AjustaIDProtocoloPadrao(IdsProtocolosMRPA[IndiceProtocoloMRPA]);
    if (IndiceProtocoloMAPA >= 0 && IndiceProtocoloMAPA < IdsProtocolosMAPA.size())
        c.AjustaIDProtocoloPadraoMAPA(IdsProtocolosMAPA[IndiceProtocoloMAPA]);
    // When the stored default was not in the list, it is replaced only if the user moved away from
    // the entry first shown.
    const bool usuarioMudou = m_usuarioPadraoNaLista || IndiceUsuarioPadrao != m_indiceUsuarioMostrado;
    if (UsuariosHabilitados && usuarioMudou && IndiceUsuarioPadrao >= 0 && IndiceUsuarioPadrao < IdsUsuarios.size())
        c.AjustaIDUsuarioPadrao(IdsUsuarios[IndiceUsuarioPadrao]);
    if (UsuariosHabilitados && IndiceResponsavelPadrao >= 0 && IndiceResponsavelPadrao < IdsUsuarios.size())
        c.AjustaIDResponsavelPadrao(IdsUsuarios[IndiceResponsavelPadrao]);
    c.AjustaAutoLogin(AutoLogin);
    c.AjustaMostrarListaVariaveisExame(MostrarListaVariaveisExame);
    c.AjustaMostrarGraficosThumb(MostrarGraficosThumb);
    c.AjustaMostrarCockoft(Cockcroft);
    c.AjustaMostrarSanaka(Sanaka);
    c.AjustaAvisoMonitorIniciadoMRPA(AvisoMonitorIniciadoMRPA);
    c.AjustaMarcarMedidasDefaultMRPA(MarcarMedidaConsultorioMRPA);
    c.AjustaApagarDadosMonitorMRPA(ApagarDadosMonitorMRPA);
    c.AjustaImprimirDiarioMRPA(ImprimirDiarioMRPA);
    c.AjustaAvisoMonitorIniciadoMAPA(AvisoMonitorIniciadoMAPA);
    c.AjustaImprimirDiarioMAPA(ImprimirDiarioMAPA);
    c.AjustaTipoManguito(TipoManguito);
    c.AjustaPressaoMaxima(PressaoMaxima);
    c.AjustaMostraMedidas(MostrarMedidas);
    // The enabled flag is stored for every recorder, even one that gets a port warning below.
    for (int g = 0; g < QuantidadeGravadores; ++g)
        (c.*kGravadores[g].habilitado.ajusta)(Gravadores[size_t(g)].habilitado);
    // Port rule: an enabled recorder without a port keeps its stored one.
    for (int g = 0; g < QuantidadeGravadores; ++g) {
        const TGravadorAmbiente& gr = Gravadores[size_t(g)];
        // A disabled recorder is skipped without a warning and keeps its stored port.
        if (!gr.habilitado)
            continue;
        if (gr.indicePorta < 0 || gr.indicePorta >= Portas.size())
            avisos << MensagemSemPorta(TGravador(g));
        else
            (c.*kGravadores[g].ajustaPorta)(Portas[gr.indicePorta]);
    }
    if (DiarioMRPAModificado)
        c.AjustaDiarioMRPA(DiarioMRPA);
    if (DiarioMAPAModificado)
        c.AjustaDiarioMAPA(DiarioMAPA);
    for (int g = 0; g < QuantidadeGruposLimites; ++g) {
        TLimites limites;
        // The result can be ignored because Valida has converted these same texts successfully.
        Limites[size_t(g)].Para(limites);
        (c.*kLimites[g].ajusta)(limites);
    }
    // The two DICOM ports store 0 for a text that is not a number.
    c.AjustaServidorWorklist(ServidorWorklist);
    c.AjustaPortaWorklist(inteiro(PortaWorklist));
    c.AjustaLocalAEWorklist(LocalAEWorklist);
    c.AjustaTargetAEWorklist(TargetAEWorklist);
    c.AjustaServidorEnvio(ServidorEnvio);
    c.AjustaPortaEnvio(inteiro(PortaEnvio));
    c.AjustaLocalAEEnvio(LocalAEEnvio);
    c.AjustaTargetAEEnvio(TargetAEEnvio);
    c.AjustaApagarArquivosDicom(ApagarArquivos);
    c.AjustaEncapsulamentoDicom(Encapsulamento);
    GravaRelatorio(c, kRelatorioMRPA, RelatorioMRPA);
    GravaRelatorio(c, kRelatorioMAPA, RelatorioMAPA);
    // Any non-zero method is stored as 1, so the setting holds only 0 or 1.
    c.AjustaMetodoITB(MetodoITB != 0 ? 1 : 0);
    c.AjustaIntegradorAtivado(IntegradorAtivado);
    c.AjustaPortaServidorLocal(inteiro(PortaIntegradorLocal));
    c.AjustaIPServidorRemoto(IPIntegradorRemoto);
    c.AjustaPortaServidorRemoto(inteiro(PortaIntegradorRemoto));
    // Only the exact value 1 counts as true for these four, whereas GravaRelatorio takes any
    // non-zero value.
    c.AjustaImprimeAbaixoDosLimitesMRPA(RelatorioMRPA.abaixoDosLimites == 1);
    c.AjustaImprimeAssinaturaDigitalizadaMRPA(RelatorioMRPA.assinatura == 1);
    c.AjustaImprimeAbaixoDosLimitesMAPA(RelatorioMAPA.abaixoDosLimites == 1);
    c.AjustaImprimeAssinaturaDigitalizadaMAPA(RelatorioMAPA.assinatura == 1);
    Telemedicina.AplicaEm(c);
}
