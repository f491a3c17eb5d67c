// The settings dialog's model: every option back and forth, the port rule,
// defaults the user left alone, the checks before anything is copied, the
// diaries, telemedicine and rights, the controller's cycle around the
// dialog, and the DICOM echo off the main thread with its deadline.
#include "ambienteconfiguracao.h"
#include "settings/ambiente.h"
#include "settings/ecodicom.h"
#include "settings/portasseriais.h"
#include "store/perfil.h"
#include "store/protocolo.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>

// Every option the dialog shows, by kind.
#define BOOLEANOS(X)                                                                                          \
    X(AutoLogin) X(MostrarListaVariaveisExame) X(MostrarGraficosThumb) X(MostrarCockoft) X(MostrarSanaka)     \
    X(AvisoMonitorIniciadoMRPA) X(MarcarMedidasDefaultMRPA) X(ApagarDadosMonitorMRPA) X(ImprimirDiarioMRPA)   \
    X(AvisoMonitorIniciadoMAPA) X(ImprimirDiarioMAPA) X(MostraMedidas) X(ABPM04Habilitado)                    \
    X(BlueBP05Habilitado) X(58317Habilitado) X(KD5093Habilitado) X(ApagarArquivosDicom)                       \
    X(IntegradorAtivado) X(AssociarWorklist) X(LerOndas)                                                      \
    X(ImprimeDadosExameMRPA) X(ImprimeLaudoMRPA) X(ImprimeMedidasMRPA) X(ImprimeEstatisticasTotalMRPA)        \
    X(ImprimeTendenciasTotalMRPA) X(ImprimeCorrelacaoTotalMRPA) X(ImprimeHistogramasTotalMRPA)                \
    X(ImprimeCargasPressoricasTotalMRPA) X(ImprimeEstatisticasTotalEPeriodosMRPA)                             \
    X(ImprimeTendenciasTotalEPeriodosMRPA) X(ImprimeCorrelacaoTotalEPeriodosMRPA)                             \
    X(ImprimeHistogramasTotalEPeriodosMRPA) X(ImprimeCargasPressoricasTotalEPeriodosMRPA)                     \
    X(ImprimeTodasMedidasMRPA) X(ImprimeHachuradosMRPA) X(ImprimeResumoExameMRPA) X(ImprimeEvolucaoMRPA)      \
    X(ImprimeResumoEstatisticaMRPA) X(ImprimeAbaixoDosLimitesMRPA) X(ImprimeAssinaturaDigitalizadaMRPA)       \
    X(ImprimeDadosExameMAPA) X(ImprimeLaudoMAPA) X(ImprimeMedidasMAPA) X(ImprimeEstatisticasTotalMAPA)        \
    X(ImprimeTendenciasTotalMAPA) X(ImprimeCorrelacaoTotalMAPA) X(ImprimeHistogramasTotalMAPA)                \
    X(ImprimeCargasPressoricasTotalMAPA) X(ImprimeEstatisticasTotalEPeriodosMAPA)                             \
    X(ImprimeTendenciasTotalEPeriodosMAPA) X(ImprimeCorrelacaoTotalEPeriodosMAPA)                             \
    X(ImprimeHistogramasTotalEPeriodosMAPA) X(ImprimeCargasPressoricasTotalEPeriodosMAPA)                     \
    X(ImprimeTodasMedidasMAPA) X(ImprimeHachuradosMAPA) X(ImprimeResumoExameMAPA) X(ImprimeEvolucaoMAPA)      \
    X(ImprimeResumoEstatisticaMAPA) X(ImprimeDescensoAscensoMAPA) X(ImprimeMediaHorariaMAPA)                  \
    X(ImprimeIARAMAPA) X(ImprimeAbaixoDosLimitesMAPA) X(ImprimeAssinaturaDigitalizadaMAPA)

// Ajusta and Diferencas derive a value from the position in these lists, so a new entry shifts the
// values after it in both alike. The 63 booleans come first, so MaiorLimPASPT has position 63 and
// gets 100 + 7 * 63 = 541 in variant 0 and 542 in variant 1.
#define INTEIROS(X)                                                                                           \
    X(MaiorLimPASPT) X(MenorLimPASPT) X(MaiorLimPADPT) X(MenorLimPADPT) X(MaiorLimFCPT) X(MenorLimFCPT)       \
    X(MaiorLimPASTOT) X(MenorLimPASTOT) X(MaiorLimPADTOT) X(MenorLimPADTOT) X(MaiorLimFCTOT) X(MenorLimFCTOT) \
    X(MaiorLimPASVG) X(MenorLimPASVG) X(MaiorLimPADVG) X(MenorLimPADVG) X(MaiorLimFCVG) X(MenorLimFCVG)       \
    X(MaiorLimPASSN) X(MenorLimPASSN) X(MaiorLimPADSN) X(MenorLimPADSN) X(MaiorLimFCSN) X(MenorLimFCSN)       \
    X(PortaWorklist) X(PortaEnvio) X(PortaServidorLocal) X(PortaServidorRemoto) X(CorNormalMRPA)              \
    X(CorAcimaNormalMRPA) X(CorAbaixoNormalMRPA) X(CorNormalMAPA) X(CorAcimaNormalMAPA) X(CorAbaixoNormalMAPA)

// The option's own name becomes its text: NomeServico holds "NomeServico-0" or "NomeServico-1", so
// two swapped fields show up as a difference.
#define TEXTOS(X)                                                                                             \
    X(NomeServico) X(EnderecoServico) X(FoneServico) X(EmailServico) X(ServidorWorklist) X(LocalAEWorklist)   \
    X(TargetAEWorklist) X(ServidorEnvio) X(LocalAEEnvio) X(TargetAEEnvio) X(IPServidorRemoto) X(ModalityDicom)

// Options whose values are indices into a short list: (property, count).
// Telemedicine modes 0 and 1 only: the remote point (2) disables the user
// lists, whose settings then stay as they were.
#define INDICES(X) X(TipoManguito, 4) X(PressaoMaxima, 6) X(MetodoITB, 2) X(EncapsulamentoDicom, 2) X(Telemedicina, 2)

// The order must match the array habilitados in Diferencas, which is read by position in this
// list.
#define PORTAS(X) X(PortaComABPM04) X(PortaComBlueBP05) X(PortaCom58317) X(PortaComKD5093)

namespace {

// Stands in for the serial ports of the machine. The model's port indices are positions in this
// list, and the % 4 in Ajusta and Diferencas relies on its four entries. /dev/ttyS2 is absent,
// which regraDasPortas uses as the port that does not exist.
const QStringList kPortas = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"),
                             QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};

// Values of variant 0 or 1 of every option, different from each other in
// every option.
void Ajusta(TConfiguracao& c, int v, const QList<int>& idsUsuarios, const QList<int>& idsMRPA,
            const QList<int>& idsMAPA)
{
    // Runs on through the booleans, integers and indices without starting again; Diferencas must
    // count in the same order to expect the same values.
    int i = 0;
#define B(P) c.Ajusta##P(((i++) + v) % 2 == 0);
    // Neighbours alternate and the variants are opposites: position 0 is true in variant 0 and
    // false in variant 1.
    BOOLEANOS(B)
#undef B
#define N(P) c.Ajusta##P(100 + 7 * (i++) + v);
    INTEIROS(N)
#undef N
#define T(P) c.Ajusta##P(QStringLiteral(#P "-%1").arg(v));
    TEXTOS(T)
#undef T
#define I(P, n) c.Ajusta##P(((i++) + v) % (n));
    INDICES(I)
#undef I
    int p = 0;
// Variant 1 moves each recorder one port further, the last one back to the first: ttyS0, ttyS1,
// ttyUSB0, ttyUSB1 become ttyS1, ttyUSB0, ttyUSB1, ttyS0.
#define S(P) c.Ajusta##P(kPortas[(p++ + v) % 4]);
    PORTAS(S)
#undef S
    c.AjustaIDUsuarioPadrao(idsUsuarios[v]);
    // Takes the other user of the pair, so exchanging the default user and the default responsible
    // cannot go unseen.
    c.AjustaIDResponsavelPadrao(idsUsuarios[1 - v]);
    c.AjustaIDProtocoloPadrao(idsMRPA[v]);
    c.AjustaIDProtocoloPadraoMAPA(idsMAPA[v]);
}

// The options that differ from variant v.
QStringList Diferencas(const TConfiguracao& c, int v, const QList<int>& idsUsuarios, const QList<int>& idsMRPA,
                       const QList<int>& idsMAPA)
{
    // Collects names rather than a yes or no, so a failed comparison prints which options went
    // wrong.
    QStringList r;
    int i = 0;
#define B(P)                                                                                                  \
    if (c.Pega##P() != (((i++) + v) % 2 == 0))                                                                \
        r << QStringLiteral(#P);
    BOOLEANOS(B)
#undef B
#define N(P)                                                                                                  \
    if (c.Pega##P() != 100 + 7 * (i++) + v)                                                                   \
        r << QStringLiteral(#P);
    INTEIROS(N)
#undef N
#define T(P)                                                                                                  \
    if (c.Pega##P() != QStringLiteral(#P "-%1").arg(v))                                                       \
        r << QStringLiteral(#P);
    TEXTOS(T)
#undef T
#define I(P, n)                                                                                               \
    if (c.Pega##P() != ((i++) + v) % (n))                                                                     \
        r << QStringLiteral(#P);
    INDICES(I)
#undef I
    // A recorder that is not enabled keeps the port it had: the other variant's.
    const bool habilitados[] = {c.PegaABPM04Habilitado(), c.PegaBlueBP05Habilitado(), c.Pega58317Habilitado(),
                                c.PegaKD5093Habilitado()};
    // In variant 0 the ABPM04 is enabled (position 12, even) and must have kPortas[0]. The
    // BlueBP05 (position 13) is disabled and must have kPortas[(1 + 1) % 4], ttyUSB0, left there
    // by the call of Ajusta with the other variant.
    int p = 0;
#define S(P)                                                                                                  \
    if (c.Pega##P() != kPortas[(p + (habilitados[p] ? v : 1 - v)) % 4])                                       \
        r << QStringLiteral(#P);                                                                              \
    ++p;
    PORTAS(S)
#undef S
    if (c.PegaIDUsuarioPadrao() != idsUsuarios[v])
        r << QStringLiteral("IDUsuarioPadrao");
    if (c.PegaIDResponsavelPadrao() != idsUsuarios[1 - v])
        r << QStringLiteral("IDResponsavelPadrao");
    if (c.PegaIDProtocoloPadrao() != idsMRPA[v])
        r << QStringLiteral("IDProtocoloPadrao");
    if (c.PegaIDProtocoloPadraoMAPA() != idsMAPA[v])
        r << QStringLiteral("IDProtocoloPadraoMAPA");
    return r;
}

// An echo that answers what the test says, after an optional wait.
class TEcoFalso : public TEcoDicom {
public:
    // These three are atomic because the echo runs off the main thread while the test reads or
    // sets them. servidor and porta are plain, so a test should read them only after Concluido has
    // arrived, as ecoResponde does.
    std::atomic<int> chamadas{0};
    std::atomic<int> resposta{0};
    std::atomic<int> esperaMs{0};
    QString servidor;
    int porta = 0;
    int EcoServidor(const QString& s, int p, const QString&, const QString&, int prazoMs) override
    {
        ++chamadas;
        servidor = s;
        porta = p;
        // The wait is cut at five seconds past the deadline passed in, so a "hanging" echo still
        // ends: 60000 with a deadline of 300 sleeps 5300 ms. min needs the explicit int because
        // esperaMs is an atomic.
        if (esperaMs > 0)
            QThread::msleep(std::min<int>(esperaMs, prazoMs + 5000));
        return resposta;
    }
};

// The resident dialog as the controller drives it: what it does to the
// model while "shown", and its answer.
class TJanelaAmbienteFalsa : public TJanelaAmbiente {
public:
    // What the user would do in the dialog: it changes the model and returns true for Ok or false
    // for cancel. Left empty, the dialog counts as cancelled.
    std::function<bool(TModeloAmbiente&)> executa;
    int mostras = 0;
    void MostraValores() override { ++mostras; }
    bool Executa() override { return executa ? executa(pControladorConfiguracao->Ambiente) : false; }
};

} // namespace

// Each test works on a fresh fixture from init. Most go one of two ways: they fill the
// controller's model and call CopiaPara themselves, or they put a function in m_janela and let
// ConfiguraAmbiente run the whole cycle.
class TstAmbiente : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idaEVolta();
    void regraDasPortas_data();
    void regraDasPortas();
    void usuarioPadraoForaDaLista_data();
    void usuarioPadraoForaDaLista();
    void responsavelSemDireitoDeMedico();
    void protocoloPadraoSemEscolha();
    void limiteRuimNaoMudaNada_data();
    void limiteRuimNaoMudaNada();
    void portasDicomNaoNumericas();
    void diarioSoOModificado();
    void logo();
    void telemedicinaEDireitos_data();
    void telemedicinaEDireitos();
    void ciclo_data();
    void ciclo();
    void ecoSemServidorOuPorta_data();
    void ecoSemServidorOuPorta();
    void ecoResponde_data();
    void ecoResponde();
    void ecoMudoDesligaNoPrazo();

private:
    std::unique_ptr<TAmbienteConfiguracao> m_amb;
    TJanelaAmbienteFalsa m_janela;
    // Asks for the configuration anew at each call. Reinicia replaces the application context, so
    // a reference kept from before it must not be used afterwards.
    TConfiguracao& C() { return *m_amb->Config(); }
    TModeloAmbiente& M() { return pControladorConfiguracao->Ambiente; }
};

// Runs before each test and each data row. The fixture comes first, since it creates the
// controller and the configuration used by the lines after it.
void TstAmbiente::init()
{
    m_amb = std::make_unique<TAmbienteConfiguracao>();
    AjustaListaPortasSeriais([] { return kPortas; });
    // Drops the function and the count of showings left by the previous test.
    m_janela = TJanelaAmbienteFalsa();
    pJanelaAmbiente = &m_janela;
    // A doctor administrator is logged in.
    TUsuario* u = C().Usuarios.Item<TUsuario>(0);
    // What the dialog shows depends on the rights of the logged user, so the model needs one
    // before it is filled.
    pSolvira->AjustaUsuarioLogado(u);
}

// The dialog pointer and the replaced functions are cleared before the fixture goes.
void TstAmbiente::cleanup()
{
    pJanelaAmbiente = nullptr;
    AjustaListaPortasSeriais({});
    // Also a precondition of the ecoSemServidorOuPorta row that expects no echo: one left over
    // from another test would make Disponivel true.
    AjustaEcoDicom({});
    m_amb.reset();
}

// Takes the values of a variant into the model, overwrites the configuration with the other
// variant and copies the model back. An option that the model forgets to read or to write keeps
// the other variant's value and is listed by Diferencas.
void TstAmbiente::idaEVolta()
{
    TUsuario* segundo = m_amb->NovoUsuario(QStringLiteral("Segundo"), QStringLiteral("seg"), QStringLiteral("1234"), -1);
    // The second argument is the type: 1 here, 0 for the MAPA protocol below.
    TProtocoloMRPA* mrpa2 = C().AdicionaProtocolo(QStringLiteral("MRPA 2"), 1, 5, 0, 1, 0, 0, false, true, QString());
    TProtocoloMRPA* mapa2 = C().AdicionaProtocolo(QStringLiteral("MAPA 2"), 0, 24, 1, 0, 1, 0, true, false, QString());
    pControladorConfiguracao->GravaConfiguracao();
    const QList<int> usuarios = {C().Usuarios.Item<TUsuario>(0)->PegaID(), segundo->PegaID()};
    const QList<int> mrpa = {C().Protocolos.Item<TProtocoloMRPA>(0)->PegaID(), mrpa2->PegaID()};
    const QList<int> mapa = {C().PegaProtocoloPorNome(QStringLiteral("Protocolo de MAPA 24 horas"))->PegaID(),
                             mapa2->PegaID()};
    // Guards the lists above: the first protocol must not be of type 0, or the default of MRPA
    // would be tested with a MAPA protocol.
    QVERIFY(C().PegaProtocoloPorId(mrpa[0])->PegaTipo() != 0);
    for (int v : {0, 1}) {
        Ajusta(C(), v, usuarios, mrpa, mapa);
        pControladorConfiguracao->PreencheAmbienteServico();
        pControladorConfiguracao->PreencheAmbientePadroes();
        pControladorConfiguracao->PreencheAmbienteRelatorios();
        // Has to be read before the second Ajusta; later it would already hold the other variant.
        M().Telemedicina = TValoresTelemedicina::De(C());
        // Everything changed behind the dialog; "&Ok" puts back what it shows.
        Ajusta(C(), 1 - v, usuarios, mrpa, mapa);
        QStringList avisos;
        M().CopiaPara(C(), avisos);
        QCOMPARE(Diferencas(C(), v, usuarios, mrpa, mapa).join(QLatin1Char(' ')), QString());
        QVERIFY(avisos.isEmpty());
    }
    // And stored: the next start reads them.
    pControladorConfiguracao->GravaConfiguracao();
    // The last pass was variant 1, so that is what the restarted context must load. The ids in the
    // lists stay valid because the database is the same.
    m_amb->Reinicia();
    QCOMPARE(Diferencas(C(), 1, usuarios, mrpa, mapa), QStringList());
}

// The index chosen in the dialog counts only for an enabled recorder. A stored port that is
// missing from the machine is kept in either case, and reported only when the recorder is enabled.
void TstAmbiente::regraDasPortas_data()
{
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<int>("escolha");     // -1: the list as shown
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("porta que não existe, habilitado") << true << "/dev/ttyS2" << -1 << "/dev/ttyS2" << true;
    QTest::newRow("porta que não existe, desabilitado") << false << "/dev/ttyS2" << -1 << "/dev/ttyS2" << false;
    // Index 2 is /dev/ttyUSB0, which replaces the missing port, so there is nothing left to warn
    // about.
    QTest::newRow("escolhida") << true << "/dev/ttyS2" << 2 << "/dev/ttyUSB0" << false;
    // Index 3 would be /dev/ttyUSB1, but the recorder is disabled and keeps /dev/ttyS0.
    QTest::newRow("escolhida mas desabilitado") << false << "/dev/ttyS0" << 3 << "/dev/ttyS0" << false;
    QTest::newRow("a que existe") << true << "/dev/ttyUSB1" << -1 << "/dev/ttyUSB1" << false;
}

void TstAmbiente::regraDasPortas()
{
    QFETCH(bool, habilitado);
    QFETCH(QString, guardada);
    QFETCH(int, escolha);
    QFETCH(QString, esperada);
    QFETCH(bool, aviso);
    C().AjustaKD5093Habilitado(habilitado);
    C().AjustaPortaComKD5093(guardada);
    pControladorConfiguracao->PreencheAmbientePadroes();
    // A port outside the list gives -1, the same result as indexOf; CopiaPara must not use it as a
    // position.
    QCOMPARE(M().Gravadores[TModeloAmbiente::KD5093].indicePorta, int(kPortas.indexOf(guardada)));
    if (escolha >= 0)
        M().Gravadores[TModeloAmbiente::KD5093].indicePorta = escolha;
    QStringList avisos;
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaPortaComKD5093(), esperada);
    QCOMPARE(avisos, aviso ? QStringList{QStringLiteral("Não existe a porta serial selecionada para o gravador "
                                                        "Velantis 5093.")}
                           : QStringList());
}

// Cases where the stored default user is not what the list shows, and whether "&Ok" may replace
// it.
void TstAmbiente::usuarioPadraoForaDaLista_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("mantido");
    QTest::newRow("Remoto, lista intocada") << "remoto" << true;
    QTest::newRow("Remoto, outro escolhido") << "remoto-escolhe" << false;
    QTest::newRow("ponto remoto, lista desabilitada") << "desabilitada" << true;
}

void TstAmbiente::usuarioPadraoForaDaLista()
{
    QFETCH(QString, caso);
    QFETCH(bool, mantido);
    // The telemedicine user: in the table, never in the list.
    db::TConsulta q(m_amb->Banco().Conexao(),
                    QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                                   "VALUES (777, 'Remoto', 'Remoto', '', 1)"));
    q.Executa();
    // With the list disabled an ordinary listed user is stored; in the other two cases it is 777,
    // which the list cannot show.
    const int guardado = caso == QLatin1String("desabilitada") ? C().Usuarios.Item<TUsuario>(0)->PegaID() : 777;
    C().AjustaIDUsuarioPadrao(guardado);
    if (caso == QLatin1String("desabilitada"))
        C().AjustaTelemedicina(2);
    pControladorConfiguracao->PreencheAmbientePadroes();
    // For 777 the list falls back to its first item. CopiaPara must tell this from a real choice
    // of the first user, or an untouched dialog would change the default.
    QCOMPARE(M().IndiceUsuarioPadrao, 0); // the first item shows
    QCOMPARE(M().UsuariosHabilitados, caso != QLatin1String("desabilitada"));
    TUsuario* outro = m_amb->NovoUsuario(QStringLiteral("Outro"), QStringLiteral("outro"), QStringLiteral("1234"), -1);
    // Filled again so that IdsUsuarios contains the user just added; before this its position
    // would be -1.
    pControladorConfiguracao->PreencheAmbientePadroes();
    // The disabled case moves the index as well, to show that a disabled list is ignored even when
    // its index has changed.
    if (caso != QLatin1String("remoto"))
        M().IndiceUsuarioPadrao = int(M().IdsUsuarios.indexOf(outro->PegaID()));
    QStringList avisos;
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaIDUsuarioPadrao(), mantido ? guardado : outro->PegaID());
}

void TstAmbiente::responsavelSemDireitoDeMedico()
{
    TUsuario* medico = m_amb->NovoUsuario(QStringLiteral("Dra. Ana"), QStringLiteral("ana"), QStringLiteral("1234"), -1);
    C().AjustaIDResponsavelPadrao(medico->PegaID());
    // Logged in without the doctor bit: nothing selected, the setting kept.
    TUsuario* secretaria = m_amb->NovoUsuario(QStringLiteral("Bia"), QStringLiteral("bia"), QStringLiteral("1234"),
                                              -1 & ~(1 << PrivilegioMedico));
    // -1 sets all the bits of the rights; this user has all of them but the doctor's.
    pSolvira->AjustaUsuarioLogado(secretaria);
    pControladorConfiguracao->PreencheAmbientePadroes();
    // Index -1 means that nothing is selected, and CopiaPara then leaves the stored id alone
    // instead of clearing it.
    QCOMPARE(M().IndiceResponsavelPadrao, -1);
    QStringList avisos;
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaIDResponsavelPadrao(), medico->PegaID());
    // A doctor sees it selected.
    pSolvira->AjustaUsuarioLogado(medico);
    // The rights of the logged user are looked at when the model is filled, so a change of user
    // needs a new fill.
    pControladorConfiguracao->PreencheAmbientePadroes();
    QCOMPARE(M().Usuarios.value(M().IndiceResponsavelPadrao), QStringLiteral("Dra. Ana"));
}

void TstAmbiente::protocoloPadraoSemEscolha()
{
    C().AjustaIDProtocoloPadrao(4242); // names no protocol of the library
    pControladorConfiguracao->PreencheAmbientePadroes();
    // An id without a protocol shows as no selection, and the copy below keeps 4242 rather than
    // choosing a protocol for the user.
    QCOMPARE(M().IndiceProtocoloMRPA, -1);
    QStringList avisos;
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaIDProtocoloPadrao(), 4242);
    // Two protocols of one name: the chosen one, by position.
    C().AdicionaProtocolo(QStringLiteral("Igual"), 0, 24, 1, 0, 1, 0, false, false, QString());
    TProtocoloMRPA* b = C().AdicionaProtocolo(QStringLiteral("Igual"), 0, 24, 1, 0, 1, 0, false, false, QString());
    pControladorConfiguracao->GravaConfiguracao();
    pControladorConfiguracao->PreencheAmbientePadroes();
    // Both protocols are called "Igual"; a search by name could return the first one, while the
    // position leads to the id of b.
    M().IndiceProtocoloMAPA = int(M().IdsProtocolosMAPA.indexOf(b->PegaID()));
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaIDProtocoloPadraoMAPA(), b->PegaID());
}

// Each row gives a group of limits, a field position in it, the bad text and the field name that
// Valida must report: position 3 of the sleep group is MenorLimitePAD_SN.
void TstAmbiente::limiteRuimNaoMudaNada_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nome");
    QTest::newRow("vazio") << int(TModeloAmbiente::LimitesSono) << 3 << "" << "MenorLimitePAD_SN";
    QTest::newRow("brancos") << int(TModeloAmbiente::LimitesMRPA) << 0 << "  " << "MaiorLimitePAS_PT";
    QTest::newRow("letra") << int(TModeloAmbiente::LimitesMAPA24h) << 4 << "9x" << "MaiorLimiteFC_TOT";
}

void TstAmbiente::limiteRuimNaoMudaNada()
{
    QFETCH(int, grupo);
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, nome);
    pControladorConfiguracao->PreencheAmbienteServico();
    pControladorConfiguracao->PreencheAmbientePadroes();
    pControladorConfiguracao->PreencheAmbienteRelatorios();
    // A valid change next to the bad limit. If CopiaPara wrote anything before it had checked
    // everything, this name would reach the configuration.
    M().NomeServico = QStringLiteral("Não deve entrar");
    M().Limites[size_t(grupo)].Campo(campo) = texto;
    const TModeloAmbiente::TErro erro = M().Valida();
    QCOMPARE(erro.campo, nome);
    QVERIFY2(erro.mensagem.contains(TModeloAmbiente::DescricaoCampoLimite(grupo, campo)), qPrintable(erro.mensagem));
    QStringList avisos;
    // CopiaPara checks again on its own and throws, so a caller that skips Valida cannot store
    // half a dialog.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, M().CopiaPara(C(), avisos));
    QVERIFY(C().PegaNomeServico() != QLatin1String("Não deve entrar"));
    // The configuration must not even be marked as changed; it is still in the state it had after
    // loading.
    QCOMPARE(C().PegaEstadoProprio(), uint8_t(TObjetoPersistente::Gravado));
}

// Unlike the pressure limits, a DICOM port that is not a number passes the check: "abc" is stored
// as 0, and " 104 " loses its blanks and becomes 104.
void TstAmbiente::portasDicomNaoNumericas()
{
    pControladorConfiguracao->PreencheAmbientePadroes();
    M().PortaWorklist = QStringLiteral("abc");
    M().PortaEnvio = QStringLiteral(" 104 ");
    QVERIFY(M().Valida().mensagem.isEmpty());
    QStringList avisos;
    M().CopiaPara(C(), avisos);
    QCOMPARE(C().PegaPortaWorklist(), 0);
    QCOMPARE(C().PegaPortaEnvio(), 104);
}

void TstAmbiente::diarioSoOModificado()
{
    C().AjustaDiarioMAPA(QByteArrayLiteral("{\\rtf1 mapa antigo}"));
    C().AjustaDiarioMRPA(QByteArrayLiteral("{\\rtf1 mrpa antigo}"));
    // The old diaries are stored first, so that after the restart an unchanged diary can be told
    // from one that was never written.
    pControladorConfiguracao->GravaConfiguracao();
    m_janela.executa = [](TModeloAmbiente& m) {
        m.DiarioMAPA = QByteArrayLiteral("{\\rtf1 mapa novo}");
        m.DiarioMAPAModificado = true;
        m.DiarioMRPA = QByteArrayLiteral("{\\rtf1 ignorado}"); // not marked modified
        return true;
    };
    pControladorConfiguracao->ConfiguraAmbiente();
    // Reads back from the database: with Ok, ConfiguraAmbiente itself must have saved, as the test
    // does not.
    m_amb->Reinicia();
    QCOMPARE(C().PegaDiarioMAPA(), QByteArrayLiteral("{\\rtf1 mapa novo}"));
    QCOMPARE(C().PegaDiarioMRPA(), QByteArrayLiteral("{\\rtf1 mrpa antigo}"));
}

// The cancelled pass comes first because it needs the logo still there; the confirmed one removes
// it for good.
void TstAmbiente::logo()
{
    C().AjustaLogo(QByteArrayLiteral("BMantigo"));
    pControladorConfiguracao->GravaConfiguracao();
    // Cancelled removal keeps it; confirmed removal stores an empty logo.
    for (bool ok : {false, true}) {
        // If LogoAlterado were still set from the cancelled pass, this would return early, the
        // logo would stay and the comparison of the second pass would fail.
        m_janela.executa = [ok](TModeloAmbiente& m) {
            if (m.LogoAlterado)
                return false; // the flag is clear at every showing
            m.ExcluiLogo();
            return ok;
        };
        pControladorConfiguracao->ConfiguraAmbiente();
        m_amb->Reinicia();
        QCOMPARE(C().PegaLogo(), ok ? QByteArray() : QByteArrayLiteral("BMantigo"));
    }
}

void TstAmbiente::telemedicinaEDireitos_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("privilegios");
    // One digit per flag, 1 for shown or enabled, in the order in which the loop in
    // telemedicinaEDireitos writes them.
    QTest::addColumn<QString>("esperado"); // responsible/login shown, users enabled, exam data, defaults page, limits page
    QTest::newRow("normal, administrador") << 0 << -1 << "111111";
    // 001011: the central hides the responsible group and the login box and disables the exam
    // data; the user lists and both pages remain.
    QTest::newRow("central") << 1 << -1 << "001011";
    // 110111: at the remote point only the user lists are off.
    QTest::newRow("ponto remoto") << 2 << -1 << "110111";
    // Without the right to change users the fifth digit falls, the page of system defaults;
    // without the right to see measurements, in the next row, the sixth, the limits page.
    QTest::newRow("sem alterar usuários") << 0 << (-1 & ~(1 << PrivilegioAlterarUsuarios)) << "111101";
    QTest::newRow("sem visualizar medidas") << 0 << (-1 & ~(1 << PrivilegioVisualizarMedidas)) << "111110";
}

void TstAmbiente::telemedicinaEDireitos()
{
    QFETCH(int, modo);
    QFETCH(int, privilegios);
    QFETCH(QString, esperado);
    C().AjustaTelemedicina(modo);
    m_amb->NovoUsuario(QStringLiteral("Quem"), QStringLiteral("quem"), QStringLiteral("1234"), privilegios);
    // Logged in through the login window, as every telemedicine station is.
    struct TJanelaLoginFixa : TJanelaLogin {
        void PreencheUsuarios(const QStringList&, int) override {}
        void LimpaSenha() override {}
        bool Executa() override { return true; }
        // Must be the identification, and Senha the password, given to NovoUsuario above, or the
        // login fails.
        QString UsuarioSelecionado() const override { return QStringLiteral("quem"); }
        QString Senha() const override { return QStringLiteral("1234"); }
    };
    TControladorDeLogin::AjustaFabricaJanela([] { return std::make_unique<TJanelaLoginFixa>(); });
    QVERIFY(pControladorDeLogin->ExecutaLogin());
    // The replaced factory is needed for this one login and is removed at once, so it does not
    // reach later tests.
    TControladorDeLogin::AjustaFabricaJanela({});
    // Shown: responsible group, login box, user lists enabled, "Dados do
    // Exame" enabled, "Padrões do sistema" page, limits page.
    QString visto;
    // Holds visto by reference, so the function must not run after this test ends; init gives
    // m_janela a new state before the next one. If the dialog were never shown, visto would stay
    // empty and the comparison would fail.
    m_janela.executa = [&visto](TModeloAmbiente& m) {
        for (bool b : {m.ResponsavelVisivel, m.AutoLoginVisivel, m.UsuariosHabilitados, m.DadosExameHabilitado,
                       m.PaginaPadroesVisivel, m.PaginaLimitesVisivel})
            visto += b ? QLatin1Char('1') : QLatin1Char('0');
        return false;
    };
    pControladorConfiguracao->ConfiguraAmbiente();
    QCOMPARE(visto, esperado);
}

// The warning belongs to Ok without deleting the recorder's data. Cancel must neither warn nor
// store, whatever the dialog changed.
void TstAmbiente::ciclo_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("apagar");
    QTest::newRow("cancelado") << false << false;
    QTest::newRow("ok sem apagar o gravador") << true << false;
    QTest::newRow("ok apagando") << true << true;
}

void TstAmbiente::ciclo()
{
    QFETCH(bool, ok);
    QFETCH(bool, apagar);
    C().AjustaTelemedicina(0);
    C().AjustaNomeServico(QStringLiteral("Clínica"));
    // Saved beforehand, so the restart after a cancel finds "Clínica" and mode 0 in the database
    // and not the values typed in the dialog.
    pControladorConfiguracao->GravaConfiguracao();
    m_janela.executa = [ok, apagar](TModeloAmbiente& m) {
        // Shift+F11's window made the station a telemedicine central.
        m.Telemedicina.Telemedicina = 1;
        m.NomeServico = QStringLiteral("Clínica Nova");
        m.ApagarDadosMonitorMRPA = apagar;
        return ok;
    };
    pControladorConfiguracao->ConfiguraAmbiente();
    QCOMPARE(m_janela.mostras, 2); // the defaults, then the whole dialog
    const QString aviso = QStringLiteral("Pressoria: ") + TControladorConfiguracao::AvisoNaoApagarGravador();
    // Compares the whole list, so a second box or one in the wrong case fails too.
    QCOMPARE(m_amb->mensagens.Textos(), ok && !apagar ? QStringList{aviso} : QStringList());
    m_amb->Reinicia();
    QCOMPARE(C().PegaTelemedicina(), ok ? 1 : 0);
    QCOMPARE(C().PegaNomeServico(), ok ? QStringLiteral("Clínica Nova") : QStringLiteral("Clínica"));
}

void TstAmbiente::ecoSemServidorOuPorta_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<bool>("comEco");
    QTest::newRow("sem servidor") << "" << "104" << true;
    QTest::newRow("sem porta") << "127.0.0.1" << "" << true;
    QTest::newRow("porta não numérica") << "127.0.0.1" << "x" << true;
    // Server and port are good here; what is missing is the echo itself, so Disponivel is false
    // from the start.
    QTest::newRow("sem eco entregue") << "127.0.0.1" << "104" << false;
}

void TstAmbiente::ecoSemServidorOuPorta()
{
    QFETCH(QString, servidor);
    QFETCH(QString, porta);
    QFETCH(bool, comEco);
    // Created even when it is not installed, so that the count of calls can be checked in all the
    // rows.
    auto eco = std::make_shared<TEcoFalso>();
    if (comEco)
        AjustaEcoDicom(eco);
    TTesteEco teste;
    QCOMPARE(teste.Disponivel(), comEco);
    // A value that the test never expects as a result, so the 0 checked below must have been
    // written by this call.
    M().StatusWorklist = -1;
    QSignalSpy concluido(&teste, &TTesteEco::Concluido);
    pControladorConfiguracao->TestaServidorWorklist(teste, servidor, porta, QStringLiteral("A"), QStringLiteral("B"));
    // Off at once, without calling the DICOM layer.
    QCOMPARE(concluido.size(), 1);
    QCOMPARE(concluido[0][0].toBool(), false);
    QCOMPARE(M().StatusWorklist, 0);
    QCOMPARE(eco->chamadas.load(), 0);
}

void TstAmbiente::ecoResponde_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("status");
    QTest::newRow("respondeu") << 0 << 1;
    QTest::newRow("recusou") << 5 << 0;
}

void TstAmbiente::ecoResponde()
{
    QFETCH(int, resposta);
    QFETCH(int, status);
    auto eco = std::make_shared<TEcoFalso>();
    eco->resposta = resposta;
    AjustaEcoDicom(eco);
    TTesteEco teste;
    QSignalSpy concluido(&teste, &TTesteEco::Concluido);
    pControladorConfiguracao->TestaServidorEnvio(teste, QStringLiteral("pacs"), QStringLiteral("11112"),
                                                 QStringLiteral("A"), QStringLiteral("B"));
    QVERIFY(teste.EmAndamento());
    QVERIFY(!teste.Disponivel());
    QTRY_COMPARE(concluido.size(), 1);
    QCOMPARE(M().StatusEnvio, status);
    QCOMPARE(eco->servidor, QStringLiteral("pacs"));
    QCOMPARE(eco->porta, 11112);
    QVERIFY(teste.Disponivel());
}

void TstAmbiente::ecoMudoDesligaNoPrazo()
{
    // A server that never answers: the echo itself hangs past its deadline.
    auto eco = std::make_shared<TEcoFalso>();
    eco->esperaMs = 60000;
    AjustaEcoDicom(eco);
    TTesteEco teste;
    teste.Prazo = 300;
    int batidas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&batidas] { ++batidas; });
    relogio.start(20);
    QSignalSpy concluido(&teste, &TTesteEco::Concluido);
    QElapsedTimer t;
    t.start();
    pControladorConfiguracao->TestaServidorWorklist(teste, QStringLiteral("10.255.255.1"), QStringLiteral("104"),
                                                     QStringLiteral("A"), QStringLiteral("B"));
    QTRY_COMPARE_WITH_TIMEOUT(concluido.size(), 1, 10000);
    QCOMPARE(concluido[0][0].toBool(), false);
    QCOMPARE(M().StatusWorklist, 0);
    QVERIFY(t.elapsed() < 5000);
    // The window kept its events going meanwhile.
    QVERIFY(batidas > 10);
}

QTEST_GUILESS_MAIN(TstAmbiente)
#include "tst_ambiente.moc"
#include "store/permissoes.h"
