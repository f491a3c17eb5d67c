// The settings object and its three places: the CONFIG row, the
// workstation's settings store and the master lists.
#include "bancoteste.h"
#include "store/configuracao.h"
#include "store/perfil.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "platform/registro.h"
#include "store/solvira.h"
#include "store/tipoperiodo.h"
#include "store/usuario.h"

#include <QSettings>
#include <QTest>
#include <memory>
#include <type_traits>

namespace {

// Prefix of each settings key, written with slashes because QSettings separates groups that way.
const QString kRaiz = QStringLiteral("Software/Velantis/Pressoria/");

// A fresh database and settings store; each Inicia() is a new run of the
// program (a new context whose settings are loaded from the database).
class TAmbienteConfiguracao {
public:
    // m_banco is built from m_amb, so m_amb has to be declared first: members are initialised in
    // declaration order and destroyed in reverse, which also closes the database before its
    // environment goes.
    TAmbienteConfiguracao() : m_banco(m_amb) {}

    // Returns the settings object of the new context. The context that handed out the previous
    // pointer is destroyed here, so callers must take the returned pointer and drop the old one,
    // along with items reached through it.
    TConfiguracao* Inicia()
    {
        // Emptied first because make_unique would otherwise build the new context while the old
        // one is still alive, and two runs would overlap.
        m_solvira.reset();
        m_solvira = std::make_unique<TSolvira>();
        // With an empty CONFIG table this load also creates and saves the first-run records, which
        // is why tests can count on one user, one profile and three protocols right after
        // Inicia().
        Config()->Recupera(1);
        return Config();
    }
    TConfiguracao* Config() { return m_solvira->PegaConfiguracao(); }

    // Changes the database behind the back of the settings object. The tests use it to play
    // another station or program, so objects already in memory do not notice the change.
    void Executa(const QString& sql)
    {
        db::TConsulta q(m_banco.Conexao(), sql);
        q.Executa();
    }
    // Gives the first column of the first row, or an invalid QVariant when there is no row. A
    // caller that applies toInt() or toString() then sees 0 or an empty text, so a missing row can
    // look like a zero value.
    QVariant Valor(const QString& sql)
    {
        db::TConsulta q(m_banco.Conexao(), sql);
        q.Abre();
        return q.Eof() ? QVariant() : q.Campo(0).Valor();
    }
    int Conta(const QString& sql) { return m_banco.Conta(sql); }

private:
    // Keep these three in this order: the context is destroyed first, then the database, then the
    // environment that both rely on.
    TAmbienteTeste m_amb;
    TBancoTeste m_banco;
    std::unique_ptr<TSolvira> m_solvira;
};

// The settings store as a program outside this one sees it.
QString Chave(const QString& secao, const QString& nome)
{
    // The section is copied because replace() works in place. "Geral\MRPA" with
    // "ApagarDadosMonitor" becomes the prefix followed by "Geral/MRPA/ApagarDadosMonitor".
    return kRaiz + QString(secao).replace(u'\\', u'/') + u'/' + nome;
}
// A missing key gives an invalid QVariant, whose toString() is empty; compare with a non-empty
// text to prove that a key was written.
QVariant LeStore(const QString& secao, const QString& nome)
{
    QSettings s(TRegistro::CaminhoArquivo(), QSettings::IniFormat);
    return s.value(Chave(secao, nome));
}
void EscreveStore(const QString& secao, const QString& nome, const QString& texto)
{
    QSettings s(TRegistro::CaminhoArquivo(), QSettings::IniFormat);
    s.setValue(Chave(secao, nome), texto);
    // Writes the value out at once, so the settings object created next reads it.
    s.sync();
}
// Snapshot of the stored values as text, keyed by full path, so two states of the store can be
// compared with a single ==. Entries ending in "/.chave" are left out: they belong to no property
// and would upset both the comparison and the count in storeChaves.
QMap<QString, QString> Store()
{
    QSettings s(TRegistro::CaminhoArquivo(), QSettings::IniFormat);
    QMap<QString, QString> r;
    for (const QString& k : s.allKeys())
        if (k.startsWith(kRaiz) && !k.endsWith(QLatin1String("/.chave")))
            r.insert(k, s.value(k).toString());
    return r;
}

// Every property with a value, in a table: the round trips and the store
// checks walk it.
struct TPropriedade {
    // Serves both as the lookup name for Propriedade() and as the text shown when a check fails.
    const char* nome;
    // Plain function pointers are enough, since the lambdas in the macros capture nothing. They
    // let one loop read and write properties of different types through QVariant.
    QVariant (*pega)(TConfiguracao&);
    void (*ajusta)(TConfiguracao&, const QVariant&);
    const char* secao; // nullptr: a column of the CONFIG row
    // Stays nullptr together with secao; code that builds a store path must check secao first.
    const char* chave;
    QVariant padrao;   // what a missing store value reads as
    QVariant valor;    // a value that is neither initial nor default
};

// Expands to three initialisers of TPropriedade: name, getter and setter. The setter takes its
// type from the getter's return type, and decay_t strips const and reference from it, because
// QVariant::value needs a plain type such as QString.
#define ACESSO(Prop)                                                                                         \
    #Prop, [](TConfiguracao& c) { return QVariant::fromValue(c.Pega##Prop()); },                             \
        [](TConfiguracao& c, const QVariant& v) {                                                            \
            c.Ajusta##Prop(v.value<std::decay_t<decltype(c.Pega##Prop())>>());                               \
        }
// A column of the CONFIG row: no section, no key and an invalid default, as storePadroes skips
// these entries.
#define LINHA(Prop, valor) {ACESSO(Prop), nullptr, nullptr, QVariant(), QVariant(valor)}
// A property kept in the workstation store, with the default expected when its key is missing.
#define REG(secao, chave, Prop, padrao, valor) {ACESSO(Prop), secao, chave, QVariant(padrao), QVariant(valor)}
// For boolean settings that are public fields of TConfiguracao and have no Pega and Ajusta pair,
// so ACESSO cannot be used on them.
#define MEMBRO(secao, chave, Membro, padrao, valor)                                                          \
    {#Membro, [](TConfiguracao& c) { return QVariant(c.Membro); },                                           \
     [](TConfiguracao& c, const QVariant& v) { c.Membro = v.toBool(); }, secao, chave, QVariant(padrao),     \
     QVariant(valor)}

// Decodes a literal as UTF-8, which keeps accents and the dash intact, and yields a QString for
// the table and the data rows.
const QString S(const char* t) { return QString::fromUtf8(t); }

const std::vector<TPropriedade>& Propriedades()
{
    // Test values are chosen to expose mix-ups. The limits run from 101 to 124 without repeating,
    // so two swapped columns are noticed; colours such as 0x123456 have three different bytes, so
    // a swapped byte order shows. The export texts carry a semicolon, an equals sign, an at sign,
    // accents and outer blanks, which an INI file must quote or escape to return unchanged. Keys
    // are compared exactly as spelled: TipoManguito is stored under TipoMaguito, and
    // PortaComABPM04 under plain PortaCom.
    static const std::vector<TPropriedade> p = {
        LINHA(IDUsuarioPadrao, 11),
        LINHA(IDResponsavelPadrao, 12),
        LINHA(IDProtocoloPadrao, 13),
        LINHA(IDProtocoloPadraoMAPA, 14),
        LINHA(AutoLogin, false),
        LINHA(EnderecoServico, S("Rua das Flores, 123 – Centro")),
        LINHA(NomeServico, S("Clínica São José")),
        LINHA(FoneServico, S("(11) 5555-0101")),
        LINHA(EmailServico, S("contato@clinica.example")),
        LINHA(Telemedicina, 2),
        LINHA(LerOndas, true),
        LINHA(Vwkarai, true),
        LINHA(MaiorLimPASPT, 101),
        LINHA(MaiorLimPADPT, 102),
        LINHA(MaiorLimFCPT, 103),
        LINHA(MenorLimPASPT, 104),
        LINHA(MenorLimPADPT, 105),
        LINHA(MenorLimFCPT, 106),
        LINHA(MaiorLimPASTOT, 107),
        LINHA(MaiorLimPADTOT, 108),
        LINHA(MaiorLimFCTOT, 109),
        LINHA(MenorLimPASTOT, 110),
        LINHA(MenorLimPADTOT, 111),
        LINHA(MenorLimFCTOT, 112),
        LINHA(MaiorLimPASVG, 113),
        LINHA(MaiorLimPADVG, 114),
        LINHA(MaiorLimFCVG, 115),
        LINHA(MenorLimPASVG, 116),
        LINHA(MenorLimPADVG, 117),
        LINHA(MenorLimFCVG, 118),
        LINHA(MaiorLimPASSN, 119),
        LINHA(MaiorLimPADSN, 120),
        LINHA(MaiorLimFCSN, 121),
        LINHA(MenorLimPASSN, 122),
        LINHA(MenorLimPADSN, 123),
        LINHA(MenorLimFCSN, 124),

        REG("Geral", "EstiloInterface", EstiloInterface, 2, 4),
        REG("Geral", "ArquivoSkin", ArquivoSkin, QString(), S("C:\\Skins\\Azul, escuro.qss")),
        REG("Geral", "DefaultSidePanel", DefaultSidePanel, 0, -1),
        REG("Geral", "PrimeiraExecucao", PrimeiraExecucao, true, false),
        REG("Geral", "MostrarListaVariaveisExame", MostrarListaVariaveisExame, true, false),
        REG("Geral", "MostrarGraficosThumb", MostrarGraficosThumb, true, false),
        REG("Geral", "MostrarCockoft", MostrarCockoft, true, false),
        REG("Geral", "MostrarSanaka", MostrarSanaka, true, false),
        REG("DICOM", "DCM_SERVIDORWORKLIST", ServidorWorklist, QString(), S("pacs.hospital.example")),
        REG("DICOM", "DCM_PORTAWORKLIST", PortaWorklist, 0, 40000),
        REG("DICOM", "DCM_LOCALAEWORKLIST", LocalAEWorklist, QString(), S("PRESSORIA")),
        REG("DICOM", "DCM_TARGETAEWORKLIST", TargetAEWorklist, QString(), S("WORKLIST_SCP")),
        REG("DICOM", "DCM_SERVIDORENVIO", ServidorEnvio, QString(), S("10.0.0.7")),
        REG("DICOM", "DCM_PORTAENVIO", PortaEnvio, 0, 104),
        REG("DICOM", "DCM_LOCALAEENVIO", LocalAEEnvio, QString(), S("PRESSORIA_ENV")),
        REG("DICOM", "DCM_TARGETAEENVIO", TargetAEEnvio, QString(), S("STORE_SCP")),
        REG("DICOM", "DCM_MODALITY", ModalityDicom, S("MAPA"), S("OT")),
        REG("DICOM\\Config", "ApagarArquivos", ApagarArquivosDicom, true, false),
        REG("DICOM\\Config", "Encapsulamento", EncapsulamentoDicom, 0, 1),
        REG("DICOM\\Config", "AssociarWorklist", AssociarWorklist, false, true),
        REG("Geral\\ITB", "Metodo", MetodoITB, 1, 0),
        REG("Geral\\MRPA", "AvisoMonitorIniciado", AvisoMonitorIniciadoMRPA, true, false),
        REG("Geral\\MRPA", "ApagarDadosMonitor", ApagarDadosMonitorMRPA, true, false),
        REG("Geral\\MRPA", "MarcarMedidasDefault", MarcarMedidasDefaultMRPA, true, false),
        REG("Geral\\MRPA", "ImprimirDiarioInicilizacao", ImprimirDiarioMRPA, true, false),
        REG("Geral\\MAPA", "AvisoMonitorIniciado", AvisoMonitorIniciadoMAPA, true, false),
        REG("Geral\\MAPA", "ImprimirDiarioInicilizacao", ImprimirDiarioMAPA, true, false),
        REG("Relatorio\\MRPA", "DadosExame", ImprimeDadosExameMRPA, true, false),
        REG("Relatorio\\MRPA", "Laudo", ImprimeLaudoMRPA, true, false),
        REG("Relatorio\\MRPA", "Medidas", ImprimeMedidasMRPA, true, false),
        REG("Relatorio\\MRPA", "EstatisticasTotal", ImprimeEstatisticasTotalMRPA, true, false),
        REG("Relatorio\\MRPA", "EstatisticasTotalEPeriodos", ImprimeEstatisticasTotalEPeriodosMRPA, false, true),
        REG("Relatorio\\MRPA", "TendenciasTotal", ImprimeTendenciasTotalMRPA, true, false),
        REG("Relatorio\\MRPA", "TendenciasTotalEPeriodos", ImprimeTendenciasTotalEPeriodosMRPA, false, true),
        REG("Relatorio\\MRPA", "CorrelacaoTotal", ImprimeCorrelacaoTotalMRPA, true, false),
        REG("Relatorio\\MRPA", "CorrelacaoTotalEPeriodos", ImprimeCorrelacaoTotalEPeriodosMRPA, false, true),
        REG("Relatorio\\MRPA", "HistogramasTotal", ImprimeHistogramasTotalMRPA, false, true),
        REG("Relatorio\\MRPA", "HistogramasTotalEPeriodos", ImprimeHistogramasTotalEPeriodosMRPA, false, true),
        REG("Relatorio\\MRPA", "CargasPressoricasTotal", ImprimeCargasPressoricasTotalMRPA, true, false),
        REG("Relatorio\\MRPA", "CargasPressoricasTotalEPeriodos", ImprimeCargasPressoricasTotalEPeriodosMRPA, false,
            true),
        REG("Relatorio\\MRPA", "TodasMedidas", ImprimeTodasMedidasMRPA, false, true),
        REG("Relatorio\\MRPA", "Hachurados", ImprimeHachuradosMRPA, false, true),
        REG("Grafico\\MRPA", "CorNormal", CorNormalMRPA, 32768, 0x123456),
        REG("Grafico\\MRPA", "CorAcimaNormal", CorAcimaNormalMRPA, 255, 0x00AA00),
        REG("Grafico\\MRPA", "CorAbaixoNormal", CorAbaixoNormalMRPA, 16711680, 0x0000CC),
        REG("Relatorio\\MRPA", "ResumoExame", ImprimeResumoExameMRPA, true, false),
        REG("Relatorio\\MRPA", "Evolucao", ImprimeEvolucaoMRPA, false, true),
        REG("Relatorio\\MRPA", "ResumoEstatistica", ImprimeResumoEstatisticaMRPA, false, true),
        REG("Geral\\MAPA", "ABPM04", ABPM04Habilitado, true, false),
        REG("Geral\\MAPA", "58317", 58317Habilitado, false, true),
        REG("Geral\\MAPA", "BlueBP05", BlueBP05Habilitado, true, false),
        REG("Geral\\MAPA", "KD5093", KD5093Habilitado, true, false),
        REG("Geral\\MAPA", "PortaComKD5093", PortaComKD5093, S("/dev/ttyS0"), S("/dev/ttyUSB3")),
        REG("Geral\\MAPA", "PortaCom", PortaComABPM04, S("/dev/ttyS0"), S("/dev/ttyUSB0")),
        REG("Geral\\MAPA", "PortaComBlueBP05", PortaComBlueBP05, S("/dev/ttyS0"), S("/dev/ttyACM1")),
        REG("Geral\\MAPA", "PortaCom58317", PortaCom58317, S("/dev/ttyS0"), S("/dev/ttyS4")),
        REG("Geral\\MAPA", "MostraMedidas", MostraMedidas, true, false),
        REG("Geral\\MAPA", "TipoMaguito", TipoManguito, 0, 3),
        REG("Geral\\MAPA", "PressaoMaxima", PressaoMaxima, 2, 5),
        REG("Relatorio\\MAPA", "DadosExame", ImprimeDadosExameMAPA, true, false),
        REG("Relatorio\\MAPA", "Laudo", ImprimeLaudoMAPA, true, false),
        REG("Relatorio\\MAPA", "Medidas", ImprimeMedidasMAPA, true, false),
        REG("Relatorio\\MAPA", "EstatisticasTotal", ImprimeEstatisticasTotalMAPA, true, false),
        REG("Relatorio\\MAPA", "EstatisticasTotalEPeriodos", ImprimeEstatisticasTotalEPeriodosMAPA, false, true),
        REG("Relatorio\\MAPA", "TendenciasTotal", ImprimeTendenciasTotalMAPA, true, false),
        REG("Relatorio\\MAPA", "TendenciasTotalEPeriodos", ImprimeTendenciasTotalEPeriodosMAPA, false, true),
        REG("Relatorio\\MAPA", "CorrelacaoTotal", ImprimeCorrelacaoTotalMAPA, true, false),
        REG("Relatorio\\MAPA", "CorrelacaoTotalEPeriodos", ImprimeCorrelacaoTotalEPeriodosMAPA, false, true),
        REG("Relatorio\\MAPA", "HistogramasTotal", ImprimeHistogramasTotalMAPA, false, true),
        REG("Relatorio\\MAPA", "HistogramasTotalEPeriodos", ImprimeHistogramasTotalEPeriodosMAPA, false, true),
        REG("Relatorio\\MAPA", "CargasPressoricasTotal", ImprimeCargasPressoricasTotalMAPA, true, false),
        REG("Relatorio\\MAPA", "CargasPressoricasTotalEPeriodos", ImprimeCargasPressoricasTotalEPeriodosMAPA, false,
            true),
        REG("Relatorio\\MAPA", "TodasMedidas", ImprimeTodasMedidasMAPA, false, true),
        REG("Relatorio\\MAPA", "Hachurados", ImprimeHachuradosMAPA, false, true),
        REG("Grafico\\MAPA", "CorNormal", CorNormalMAPA, 32768, 0x654321),
        REG("Grafico\\MAPA", "CorAcimaNormal", CorAcimaNormalMAPA, 255, 0x00BB00),
        REG("Grafico\\MAPA", "CorAbaixoNormal", CorAbaixoNormalMAPA, 16711680, 0x0000DD),
        REG("Relatorio\\MAPA", "ResumoExame", ImprimeResumoExameMAPA, true, false),
        REG("Relatorio\\MAPA", "DescensoAscenso", ImprimeDescensoAscensoMAPA, true, false),
        REG("Relatorio\\MAPA", "MediaHoraria", ImprimeMediaHorariaMAPA, true, false),
        REG("Relatorio\\MAPA", "IARA", ImprimeIARAMAPA, false, true),
        REG("Relatorio\\MAPA", "Evolucao", ImprimeEvolucaoMAPA, false, true),
        REG("Relatorio\\MAPA", "ResumoEstatistica", ImprimeResumoEstatisticaMAPA, false, true),
        REG("Integrador", "Ativado", IntegradorAtivado, false, true),
        REG("Integrador", "PortaServidorLocal", PortaServidorLocal, 12341, 23456),
        REG("Integrador", "PortaServidorRemoto", PortaServidorRemoto, 12340, 23455),
        REG("Integrador", "IPServidorRemoto", IPServidorRemoto, S("127.0.0.1"), S("192.168.0.20")),
        REG("Exportacao", "Caminho", CaminhoExportacao, S("<PADRAO>"), S("/home/clínica/Exportados; 2024 = @cópia")),
        REG("Exportacao", "NomeArquivo", NomeArquivoExportacao, S("<PACIENTE>"), S(" <PRONTUARIO> - laudo ")),
        MEMBRO("Exportacao", "Comprimido", ExportacaoComprimido, false, true),
        MEMBRO("Exportacao", "Otimizado", ExportacaoOtimizado, true, false),
        MEMBRO("Exportacao", "MostraDialogo", ExportacaoMostraDialogo, true, false),
        REG("Relatorio\\MAPA", "ImprimeAbaixoDosLimitesMAPA", ImprimeAbaixoDosLimitesMAPA, false, true),
        REG("Relatorio\\MAPA", "ImprimeAssinaturaDigitalizadaMAPA", ImprimeAssinaturaDigitalizadaMAPA, false, true),
        REG("Relatorio\\MRPA", "ImprimeAbaixoDosLimitesMRPA", ImprimeAbaixoDosLimitesMRPA, false, true),
        REG("Relatorio\\MRPA", "ImprimeAssinaturaDigitalizadaMRPA", ImprimeAssinaturaDigitalizadaMRPA, false, true),
    };
    return p;
}

// Finds a table entry by name. The reference stays valid for the whole run because the table is a
// static that is not altered after construction.
const TPropriedade& Propriedade(const QString& nome)
{
    for (const TPropriedade& p : Propriedades())
        if (nome == QLatin1String(p.nome))
            return p;
    // A misspelt name in a data row ends the program at once. qFatal does not return, so no value
    // is needed after it.
    qFatal("propriedade desconhecida no teste: %s", qPrintable(nome));
}

// The text the store must hold for a value.
QString Texto(const QVariant& v)
{
    // Handled apart because QVariant would turn a boolean into "true" or "false", while the store
    // keeps 1 or 0.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// A value of the same kind as 'v' that differs from it.
QVariant Outro(const QVariant& v)
{
    // Starts from the value the object holds, not from the table, so the result is a real change
    // whatever the initial value is.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return !v.toBool();
    case QMetaType::Int: // flags kept in integers (0/1) stay flags
        // 0 becomes 1, 1 becomes 0, and 12341 becomes 12348. MetodoITB therefore moves between 1
        // and 0 and does not reach a number that the reader would turn back into the default.
        return v.toInt() == 0 ? 1 : v.toInt() == 1 ? 0 : v.toInt() + 7;
    default:
        // "MAPA" becomes "MAPA/x"; an empty text becomes "/x".
        return v.toString() + QStringLiteral("/x");
    }
}

// Repeatable binary data of n + 2 bytes: the letters BM, then i times semente cut to 8 bits. With
// semente 3, i = 90 gives 270, stored as 14. The first generated byte is zero, so a field handled
// as a C string would come back cut short.
QByteArray Bytes(int n, int semente)
{
    QByteArray b("BM");
    for (int i = 0; i < n; ++i)
        b.append(char((i * semente) & 0xFF));
    return b;
}

} // namespace

// The tests need different amounts of setup. Those on lists, the CONFIG row and first start use
// TAmbienteConfiguracao, with a database. Those named store* need just TAmbienteTeste, because
// LeRegistro and GravaRegistro work on a lone TConfiguracao without a database. ajustes needs
// neither: it only looks at state changes in memory.
class TstConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void primeiraExecucao_data();
    void primeiraExecucao();
    void idaEVolta();
    void storeChaves();
    void storePadroes();
    void storeValores_data();
    void storeValores();
    void ajustes_data();
    void ajustes();
    void listasEmOrdemDeReferencia();
    void referenciaAExcluido_data();
    void referenciaAExcluido();
    void gravacaoSemAlteracaoDaLinha();
    void linhaApagadaPorOutraEstacao();
    void usuarioRemotoSozinho();
    void atualizaListas();
    void padroesPorIdentificador();
};

// The same empty database is started on a new station and on one whose store already holds values,
// which separates values read from the store from values created as defaults.
void TstConfiguracao::primeiraExecucao_data()
{
    QTest::addColumn<bool>("estacaoUsada");
    QTest::newRow("banco e estação novos") << false;
    QTest::newRow("estação já configurada") << true;
}

void TstConfiguracao::primeiraExecucao()
{
    QFETCH(bool, estacaoUsada);
    TAmbienteConfiguracao amb;
    QString senha = QStringLiteral("1234");
    if (estacaoUsada) {
        EscreveStore(QStringLiteral("Geral"), QStringLiteral("EstiloInterface"), QStringLiteral("5"));
        // The store claims that the first run is over while the database is still empty. The
        // records checked below must be created all the same, so the state of the database
        // decides, not this flag.
        EscreveStore(QStringLiteral("Geral"), QStringLiteral("PrimeiraExecucao"), QStringLiteral("0"));
        EscreveStore(QStringLiteral("Geral\\MRPA"), QStringLiteral("ApagarDadosMonitor"), QStringLiteral("0"));
        // Above 32767, so a port squeezed into a signed 16-bit number would come back negative.
        EscreveStore(QStringLiteral("DICOM"), QStringLiteral("DCM_PORTAWORKLIST"), QStringLiteral("40000"));
        senha = QStringLiteral("Troca#2024");
        // When this entry exists it replaces the factory password of the administrator created on
        // first start; ConfereSenha below checks whichever one applies.
        EscreveStore(QStringLiteral("Instalacao"), QStringLiteral("SenhaAdministradorInicial"), senha);
    }
    // Confirms the starting point: the row found after Inicia() was created by it.
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM CONFIG")), 0);

    TConfiguracao* c = amb.Inicia();

    // Saved at once: row 1, the store, the factory profile, user and protocol.
    QCOMPARE(c->PegaEstado(), TObjetoPersistente::Gravado);
    QCOMPARE(c->PegaID(), 1);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE ID = 1")), 1);
    QCOMPARE(amb.Valor(QStringLiteral("SELECT AUTOLOGIN FROM CONFIG")).toInt(), 1);
    QCOMPARE(amb.Valor(QStringLiteral("SELECT NOMESERVICO FROM CONFIG")).toString(), QStringLiteral("Sua Clínica"));
    QCOMPARE(c->PegaEnderecoServico(), QStringLiteral("Seu Endereço"));
    QCOMPARE(c->PegaFoneServico(), QStringLiteral("Seu Telefone"));
    QCOMPARE(c->PegaEmailServico(), QStringLiteral("Seu e-Mail"));
    QVERIFY(c->PegaAutoLogin());

    QCOMPARE(c->Perfis.PegaQuantidadeTotal(), 1);
    auto* perfil = c->Perfis.Item<TPerfilDeUsuario>(0);
    QVERIFY(perfil->PegaID() > 0);
    QCOMPARE(perfil->PegaDesignacao(), QStringLiteral("Administrador"));
    // As a 32-bit integer -1 has all bits set, whereas the other tests give profiles values such
    // as 0x30 or 32.
    QCOMPARE(perfil->PegaPrivilegios(), -1);

    QCOMPARE(c->Usuarios.PegaQuantidadeTotal(), 1);
    auto* usuario = c->Usuarios.Item<TUsuario>(0);
    QVERIFY(usuario->PegaID() > 0);
    QCOMPARE(usuario->PegaNome(), QStringLiteral("Usuário default"));
    QCOMPARE(usuario->PegaIdent(), QStringLiteral("Administrador"));
    // Compares pointers: the user must refer to the very profile object in the list, not to an
    // equal copy. The links between periods, types and protocols are checked the same way below.
    QCOMPARE(usuario->PegaPerfil(), perfil);
    QVERIFY(usuario->ConfereSenha(senha));
    // The password was accepted just above, yet it must not be kept as plain text.
    QVERIFY(!usuario->SenhaEmTextoPuro());
    // Automatic login and the default physician name that user.
    QCOMPARE(c->PegaIDUsuarioPadrao(), usuario->PegaID());
    QCOMPARE(c->PegaUsuarioPadrao(), usuario);
    QCOMPARE(c->PegaResponsavelPadrao(), usuario);

    // The stock lists of the database are in memory, with the factory protocol.
    QCOMPARE(c->TiposPeriodos.PegaQuantidade(), 2);
    QCOMPARE(c->Periodos.PegaQuantidade(), 4);
    // The second period in the list must be linked to the type whose identifier is 2, through the
    // object held in TiposPeriodos.
    QCOMPARE(c->Periodos.Item<TPeriodo>(1)->PegaTipoPeriodo(), c->PegaTipoPeriodoPorId(2));
    QCOMPARE(c->Protocolos.PegaQuantidadeTotal(), 3);
    QCOMPARE(c->Protocolos.Item<TProtocoloMRPA>(2)->PegaNome(),
             QStringLiteral("Protocolo de MRPA 5 dias - Diretriz SBC"));
    QVERIFY(c->PegaProtocoloPadrao());
    QCOMPARE(c->PegaProtocoloPadrao()->PegaNome(), QStringLiteral("Protocolo de MRPA 3 dias"));
    QVERIFY(c->PegaProtocoloPadraoMAPA());
    TProtocoloMRPA* mapa = c->PegaProtocoloPadraoMAPA();
    QCOMPARE(mapa->PegaNome(), QStringLiteral("Protocolo de MAPA 24 horas"));
    QCOMPARE(mapa->PegaPeriodos().PegaQuantidade(), 2);
    QCOMPARE(mapa->PegaPeriodo(1)->PegaPeriodo(), c->PegaPeriodoPorId(2));

    // The workstation's values were read before the factory values.
    QCOMPARE(c->PegaEstiloInterface(), estacaoUsada ? 5 : 2);
    // The two booleans were stored as 0 on the used station and default to true on a new one,
    // hence the negation.
    QCOMPARE(c->PegaPrimeiraExecucao(), !estacaoUsada);
    QCOMPARE(c->PegaApagarDadosMonitorMRPA(), !estacaoUsada);
    QCOMPARE(c->PegaPortaWorklist(), estacaoUsada ? 40000 : 0);
    // Read from the store, not from the object: the first start also writes it. On a used station
    // the old value must survive; had defaults been written before reading, 5 would have become 2.
    QCOMPARE(LeStore(QStringLiteral("Geral"), QStringLiteral("EstiloInterface")).toString(),
             estacaoUsada ? QStringLiteral("5") : QStringLiteral("2"));
    QCOMPARE(LeStore(QStringLiteral("Geral\\MRPA"), QStringLiteral("ApagarDadosMonitor")).toString(),
             estacaoUsada ? QStringLiteral("0") : QStringLiteral("1"));
    // Neither this key nor the next one was prepared in either row, so a partly configured station
    // gets the missing values filled in with defaults.
    QCOMPARE(LeStore(QStringLiteral("Geral\\MAPA"), QStringLiteral("PortaCom")).toString(),
             QStringLiteral("/dev/ttyS0"));
    QCOMPARE(LeStore(QStringLiteral("Integrador"), QStringLiteral("PortaServidorLocal")).toString(),
             QStringLiteral("12341"));

    // The next start finds everything and creates nothing more.
    c = amb.Inicia();
    // Counts the rows themselves, since duplicates created by a second start could escape notice
    // in the lists alone.
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS")), 1);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), 1);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS")), 3);
    QCOMPARE(c->Usuarios.PegaQuantidadeTotal(), 1);
    QVERIFY(c->PegaUsuarioPadrao());
    QCOMPARE(c->PegaUsuarioPadrao()->PegaIdent(), QStringLiteral("Administrador"));
    QCOMPARE(c->PegaEstiloInterface(), estacaoUsada ? 5 : 2);
}

void TstConfiguracao::idaEVolta()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    // Sets the whole table before one single save, so a property that overwrites another one is
    // noticed when all are read back. The default user and protocol identifiers 11 to 14 need not
    // belong to existing records.
    for (const TPropriedade& p : Propriedades())
        p.ajusta(*c, p.valor);
    // 5002 bytes with zeros among them, to be returned byte for byte.
    const QByteArray logo = Bytes(5000, 31);
    // The byte 0xE1 is an accented letter in code page 1252 but not valid UTF-8 at this place. A
    // diary passed through a text conversion would come back changed.
    const QByteArray diarioMAPA = QByteArray("{\\rtf1\\ansi\\ansicpg1252 Di\xe1rio da MAPA\\par}");
    const QByteArray diarioMRPA = Bytes(300, 7);
    c->AjustaLogo(logo);
    c->AjustaDiarioMAPA(diarioMAPA);
    c->AjustaDiarioMRPA(diarioMRPA);
    c->Grava();
    // Saving clears the mark that makes the logo part of the next write.
    QVERIFY(!c->PegaLogoAlterado());

    c = amb.Inicia();
    for (const TPropriedade& p : Propriedades()) {
        const QVariant lido = p.pega(*c);
        // QVERIFY2 instead of QCOMPARE, so that the failure names the property; otherwise each of
        // them would fail on this same line.
        QVERIFY2(lido == p.valor, qPrintable(QStringLiteral("%1: lido %2, gravado %3")
                                                  .arg(QLatin1String(p.nome), lido.toString(), p.valor.toString())));
    }
    QCOMPARE(c->PegaLogo(), logo);
    QCOMPARE(c->PegaDiarioMAPA(), diarioMAPA);
    QCOMPARE(c->PegaDiarioMRPA(), diarioMRPA);
    // Loading must not count as replacing the logo, or the next save would write it again without
    // need.
    QVERIFY(!c->PegaLogoAlterado());
    QCOMPARE(c->PegaEstado(), TObjetoPersistente::Gravado);
}

// Each property writes its own value, once, and nothing else.
void TstConfiguracao::storeChaves()
{
    // No database is involved: each round works on a new object and the store file alone.
    TAmbienteTeste amb;
    int noStore = 0;
    for (const TPropriedade& p : Propriedades()) {
        if (!p.secao)
            continue;
        ++noStore;
        TConfiguracao c;
        // Writes the initial values of a new object, which also undoes the change made in the
        // previous round. The snapshot taken next is thus the same baseline each time.
        c.GravaRegistro();
        const QMap<QString, QString> antes = Store();
        const QVariant novo = Outro(p.pega(c));
        p.ajusta(c, novo);
        c.GravaRegistro();
        QMap<QString, QString> esperado = antes;
        // The expectation is the baseline with a single entry replaced. A property that writes
        // under a wrong key, or alters a second one, makes the two maps differ.
        esperado.insert(Chave(QLatin1String(p.secao), QLatin1String(p.chave)), Texto(novo));
        QVERIFY2(Store() == esperado, p.nome);
    }
    // As many keys as store properties: an unlisted key would make the store larger, and two
    // properties sharing one key would make it smaller.
    QCOMPARE(Store().size(), noStore);
}

void TstConfiguracao::storePadroes()
{
    TAmbienteTeste amb;
    TConfiguracao c;
    // The store is still empty at this point, so each store property must end up with its own
    // default. Values from the CONFIG row are skipped, as LeRegistro is not their source.
    c.LeRegistro();
    for (const TPropriedade& p : Propriedades())
        if (p.secao)
            QVERIFY2(p.pega(c) == p.padrao, p.nome);
}

// Each row puts a raw text in the store and gives both the value read from it and the text written
// back. The last column matters because a save replaces unusable text by its accepted form.
void TstConfiguracao::storeValores_data()
{
    QTest::addColumn<QString>("propriedade");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QVariant>("lido");
    QTest::addColumn<QString>("regravado");
    QTest::newRow("estilo não numérico") << "EstiloInterface" << "abc" << QVariant(2) << "2";
    QTest::newRow("estilo vazio") << "EstiloInterface" << "" << QVariant(2) << "2";
    // Digits only, but beyond the 32-bit maximum of 2147483647. It must give the default, not a
    // truncated number.
    QTest::newRow("estilo fora de 32 bits") << "EstiloInterface" << "99999999999" << QVariant(2) << "2";
    // No partial reading: the leading 12 is not taken, the whole text is refused.
    QTest::newRow("porta com letras") << "PortaServidorLocal" << "12x" << QVariant(12341) << "12341";
    QTest::newRow("porta DICOM acima de 32767") << "PortaWorklist" << "40000" << QVariant(40000) << "40000";
    // Numbers are not limited to a valid port range here; a negative one is read and written back
    // unchanged.
    QTest::newRow("número negativo") << "PortaEnvio" << "-5" << QVariant(-5) << "-5";
    // Any number other than zero would do as true, but it is written back as 1. The row with 3
    // further down checks the same for a recorder flag.
    QTest::newRow("booleano 2") << "PrimeiraExecucao" << "2" << QVariant(true) << "1";
    // Text that is no number gives the default of that property, not simply false. This row and
    // the next one cover a default of true and one of false.
    QTest::newRow("booleano não numérico, padrão 1") << "MostrarCockoft" << "sim" << QVariant(true) << "1";
    QTest::newRow("booleano não numérico, padrão 0") << "ImprimeTodasMedidasMAPA" << "x" << QVariant(false) << "0";
    QTest::newRow("gravador lido como inteiro") << "58317Habilitado" << "3" << QVariant(true) << "1";
    // A valid integer that is not an accepted method also falls back to the default of 1.
    QTest::newRow("método ITB 5") << "MetodoITB" << "5" << QVariant(1) << "1";
    // Older entries hold a port number counted from 1, while device names count from 0: 1 becomes
    // /dev/ttyS0 and 3 becomes /dev/ttyS2. The name is what gets written back, so the entry is
    // converted by the first save.
    QTest::newRow("porta antiga 1") << "PortaComABPM04" << "1" << QVariant(S("/dev/ttyS0")) << "/dev/ttyS0";
    QTest::newRow("porta antiga 3") << "PortaComKD5093" << "3" << QVariant(S("/dev/ttyS2")) << "/dev/ttyS2";
    // Subtracting one from 0 would give no usable device, so 0 ends up at the default port, as an
    // empty text does.
    QTest::newRow("porta 0") << "PortaCom58317" << "0" << QVariant(S("/dev/ttyS0")) << "/dev/ttyS0";
    QTest::newRow("porta vazia") << "PortaComBlueBP05" << "" << QVariant(S("/dev/ttyS0")) << "/dev/ttyS0";
    QTest::newRow("porta por nome") << "PortaComABPM04" << "/dev/ttyUSB0" << QVariant(S("/dev/ttyUSB0"))
                                    << "/dev/ttyUSB0";
    // For this text an empty entry is a value of its own and stays empty. The default <PADRAO>
    // applies only when the key is missing.
    QTest::newRow("texto vazio guardado") << "CaminhoExportacao" << "" << QVariant(QString()) << "";
}

void TstConfiguracao::storeValores()
{
    QFETCH(QString, propriedade);
    QFETCH(QString, guardado);
    QFETCH(QVariant, lido);
    QFETCH(QString, regravado);
    TAmbienteTeste amb;
    const TPropriedade& p = Propriedade(propriedade);
    // Works for store properties only: an entry of the CONFIG row has a null section and key, so
    // data rows must not name one.
    EscreveStore(QLatin1String(p.secao), QLatin1String(p.chave), guardado);
    TConfiguracao c;
    c.LeRegistro();
    QCOMPARE(p.pega(c), lido);
    // Nothing is set between reading and writing, so the text compared next shows what reading
    // alone made of the entry.
    c.GravaRegistro();
    QCOMPARE(LeStore(QLatin1String(p.secao), QLatin1String(p.chave)).toString(), regravado);
}

// The rows show which setters mark the object as modified. Most compare with the current value
// first, some mark it regardless, and the export templates leave the state alone.
void TstConfiguracao::ajustes_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<bool>("modificado");
    QTest::newRow("mesmo valor") << 0 << false;
    QTest::newRow("outro valor") << 1 << true;
    QTest::newRow("IARA com o mesmo valor") << 2 << true;
    QTest::newRow("diário com o mesmo conteúdo") << 3 << true;
    QTest::newRow("modelo de exportação") << 4 << false;
    QTest::newRow("logo") << 5 << true;
}

void TstConfiguracao::ajustes()
{
    QFETCH(int, caso);
    QFETCH(bool, modificado);
    TConfiguracao c;
    // Put in the saved state first, so that a later Modificado can only come from the setters
    // called below.
    c.AjustaEstado(TObjetoPersistente::Gravado);
    switch (caso) {
    case 0:
        c.AjustaEstiloInterface(c.PegaEstiloInterface());
        c.AjustaNomeServico(c.PegaNomeServico());
        break;
    case 1:
        c.AjustaNomeServico(QStringLiteral("Outra"));
        break;
    case 2:
        // The value is the same, yet the state must change: this setter does not compare. The
        // diary setter in the next case behaves alike.
        c.AjustaVwkarai(c.PegaVwkarai());
        break;
    case 3:
        c.AjustaDiarioMAPA(c.PegaDiarioMAPA());
        break;
    case 4:
        c.AjustaCaminhoExportacao(QStringLiteral("/tmp"));
        c.AjustaNomeArquivoExportacao(QStringLiteral("x"));
        // Shows that the new text was taken although the state stays at Gravado.
        QCOMPARE(c.PegaCaminhoExportacao(), QStringLiteral("/tmp"));
        break;
    case 5:
        c.AjustaLogo(QByteArray("BM"));
        break;
    }
    QCOMPARE(c.PegaEstado() == TObjetoPersistente::Modificado, modificado);
    // The logo has its own mark besides the general state, and no other setter used here may raise
    // it.
    QCOMPARE(c.PegaLogoAlterado(), caso == 5);
}

// New items referring to each other are written with the identifiers of
// the rows they refer to; removed ones are deleted.
void TstConfiguracao::listasEmOrdemDeReferencia()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    // None of the new items has an identifier yet. They point at each other as objects, and Grava
    // has to write a type before its periods, a period before its protocols and a profile before
    // its users, to have the identifiers at hand.
    TTipoPeriodo* tipo = c->AdicionaTipoPeriodo(QStringLiteral("Sesta"), TTipoPeriodo::Sono, {120, 90, 80, 50, 90, 40});
    TPeriodo* periodo = c->AdicionaPeriodo(QStringLiteral("Tarde"), tipo, QStringLiteral("13:00"),
                                           QStringLiteral("14:59"), 20, true);
    TProtocoloMRPA* protocolo =
        c->AdicionaProtocolo(QStringLiteral("Sesta 24 horas"), 0, 24, 1, 0, 1, 0, true, false, QString());
    protocolo->AdicionaPeriodo(periodo);
    TPerfilDeUsuario* perfil = c->AdicionaPerfil(QStringLiteral("Técnico"), 0x30);
    TUsuario* usuario = c->AdicionaUsuario(QStringLiteral("Ana"), QString(), QStringLiteral("ana"),
                                           QStringLiteral("s"), perfil);
    // Stock rows removed in the same save: the ambulatory protocol, then the
    // periods only it used and the sleep type only they used.
    c->RemoveProtocolo(c->PegaProtocoloPorId(2));
    // Period 2 can go because protocol 2 is removed in the same save. Period 1 was used by that
    // protocol too, but it is not removed.
    c->RemovePeriodo(c->PegaPeriodoPorId(2));
    // Deletions have to run against the order of insertion: protocol, then period, then type. The
    // other way round a row would still point at a deleted one.
    c->RemoveTipoPeriodo(c->PegaTipoPeriodoPorId(2));
    c->Grava();

    // Identifiers are filled into the same objects during the save, so the pointers taken before
    // it remain usable for the checks below.
    QVERIFY(tipo->PegaID() > 0 && periodo->PegaID() > 0 && protocolo->PegaID() > 0 && perfil->PegaID() > 0
            && usuario->PegaID() > 0);
    // Reads the reference from the table itself, since the in-memory link would look right even if
    // a wrong number had been written.
    QCOMPARE(amb.Valor(QStringLiteral("SELECT TIPOPERIODO FROM PERIODOS WHERE NOME = 'Tarde'")).toInt(),
             tipo->PegaID());
    QCOMPARE(amb.Valor(QStringLiteral("SELECT PP.IDPERIODO FROM PROTOCOLOSPERIODOS PP JOIN PROTOCOLOS P ON "
                                      "P.ID = PP.IDPROTOCOLO WHERE P.NOME = 'Sesta 24 horas'"))
                 .toInt(),
             periodo->PegaID());
    QCOMPARE(amb.Valor(QStringLiteral("SELECT IDPERFIL FROM USUARIOS WHERE IDENT = 'ana'")).toInt(),
             perfil->PegaID());
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS WHERE ID = 2")), 0);
    // The link rows go along with their protocol; the test does not remove them one by one.
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOSPERIODOS WHERE IDPROTOCOLO = 2")), 0);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS WHERE ID = 2")), 0);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM TIPOSPERIODOS WHERE ID = 2")), 0);

    // Loaded again, every link finds its object.
    c = amb.Inicia();
    TProtocoloMRPA* lido = c->PegaProtocoloPorNome(QStringLiteral("Sesta 24 horas"));
    QVERIFY(lido);
    // The new context has new objects, so both sides are looked up again. Equal pointers mean that
    // the loaded protocol shares the period held in the list.
    QCOMPARE(lido->PegaPeriodo(0)->PegaPeriodo(), c->PegaPeriodoPorNome(QStringLiteral("Tarde")));
    QCOMPARE(c->PegaPeriodoPorNome(QStringLiteral("Tarde"))->PegaTipoPeriodo(),
             c->PegaTipoPeriodoPorNome(QStringLiteral("Sesta")));
    QCOMPARE(c->PegaUsuarioPorIdent(QStringLiteral("ana"))->PegaPerfil()->PegaDesignacao(), QStringLiteral("Técnico"));
}

// The expected texts name the item that still refers and then the one removed, as the user needs
// both to resolve the conflict.
void TstConfiguracao::referenciaAExcluido_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("período de um tipo excluído")
        << 0 << S("O período \"Período de Sono (MAPA)\" usa o tipo de período \"Sono\", que foi excluído");
    QTest::newRow("protocolo com um período excluído")
        << 1 << S("O protocolo \"Protocolo de MAPA 24 horas\" usa o período \"Período de Vigília (MAPA)\"");
    QTest::newRow("usuário de um perfil excluído")
        << 2 << S("O usuário \"Usuário default\" usa o perfil \"Administrador\"");
}

// A save that would leave a row pointing at a deleted one writes nothing.
void TstConfiguracao::referenciaAExcluido()
{
    QFETCH(int, caso);
    QFETCH(QString, mensagem);
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    // Also changes a column of CONFIG, so there is something to write besides the lists. If the
    // row were saved before the references are checked, the name compared at the end would be the
    // new one.
    c->AjustaNomeServico(QStringLiteral("Nova"));
    switch (caso) {
    case 0:
        // Period 2 still uses this type.
        c->RemoveTipoPeriodo(c->PegaTipoPeriodoPorId(2));
        break;
    case 1:
        // Protocol 2 still uses this period.
        c->RemovePeriodo(c->PegaPeriodoPorId(1));
        break;
    case 2:
        // The default user, the only one present, still has this profile.
        c->RemovePerfil(c->Perfis.Item<TPerfilDeUsuario>(0));
        break;
    }
    try {
        c->Grava();
        // Reached only when no exception came; QFAIL records the failure and returns from the
        // function.
        QFAIL("gravou");
    } catch (const db::EBancoDeDados& e) {
        // Only the beginning is compared, because the message may continue after the part given in
        // the data row.
        QVERIFY2(e.Mensagem().startsWith(mensagem), qPrintable(e.Mensagem()));
    }
    // The old name and the unchanged counts together show that neither the row nor a deletion got
    // through.
    QCOMPARE(amb.Valor(QStringLiteral("SELECT NOMESERVICO FROM CONFIG")).toString(), QStringLiteral("Sua Clínica"));
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM TIPOSPERIODOS")), 2);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PERIODOS")), 4);
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PERFUSUARIOS")), 1);
}

// The row and the store are written only when a property changed; the
// logo only when it was replaced.
void TstConfiguracao::gravacaoSemAlteracaoDaLinha()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    c->AjustaLogo(Bytes(100, 3));
    c->Grava();
    // 102 bytes including zeros, read from the table to confirm the logo is there before another
    // station replaces it.
    QCOMPARE(amb.Valor(QStringLiteral("SELECT LOGO FROM CONFIG")).toByteArray(), Bytes(100, 3));

    // Another station replaces the logo and a store value.
    amb.Executa(QStringLiteral("UPDATE CONFIG SET LOGO = 'outra', NOMESERVICO = 'Outra'"));
    // The object in memory still holds 2 for this setting, so 7 tells whether the next save
    // touches the store.
    EscreveStore(QStringLiteral("Geral"), QStringLiteral("EstiloInterface"), QStringLiteral("7"));

    // Only a list item changed: neither the row nor the store is written.
    c->Usuarios.Item<TUsuario>(0)->AjustaCRM(QStringLiteral("CRM 1"));
    // The change belongs to the user object. The settings object itself is not modified, so only
    // USUARIOS is updated.
    c->Grava();
    QCOMPARE(amb.Valor(QStringLiteral("SELECT CRM FROM USUARIOS")).toString(), QStringLiteral("CRM 1"));
    QCOMPARE(amb.Valor(QStringLiteral("SELECT NOMESERVICO FROM CONFIG")).toString(), QStringLiteral("Outra"));
    QCOMPARE(LeStore(QStringLiteral("Geral"), QStringLiteral("EstiloInterface")).toString(), QStringLiteral("7"));

    // A property changed, the logo did not: the row without LOGO, then the store.
    c->AjustaFoneServico(QStringLiteral("0800"));
    c->Grava();
    QCOMPARE(amb.Valor(QStringLiteral("SELECT FONESERVICO FROM CONFIG")).toString(), QStringLiteral("0800"));
    // The other station's logo survives because the logo mark is not set in this object. Including
    // LOGO in each update would put the old image back.
    QCOMPARE(amb.Valor(QStringLiteral("SELECT LOGO FROM CONFIG")).toByteArray(), QByteArray("outra"));
    // The store is written in full from memory, so the 7 set from outside gives way to the 2 held
    // here, even though only a telephone number was changed.
    QCOMPARE(LeStore(QStringLiteral("Geral"), QStringLiteral("EstiloInterface")).toString(), QStringLiteral("2"));
}

void TstConfiguracao::linhaApagadaPorOutraEstacao()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    // The object still considers itself saved, so its next save is an update that finds no row.
    amb.Executa(QStringLiteral("DELETE FROM CONFIG"));
    c->AjustaNomeServico(QStringLiteral("Nova"));
    // An update that reaches no row must be reported. Passing over it would let the user believe
    // the settings were saved.
    QVERIFY_THROWS_EXCEPTION(db::EBancoDeDados, c->Grava());
    // Nor is the row inserted again to make up for the missing one.
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM CONFIG")), 0);
}

void TstConfiguracao::usuarioRemotoSozinho()
{
    TAmbienteConfiguracao amb;
    amb.Inicia();
    // Profiles stored out of order: the first one by identifier is the
    // administrator's.
    amb.Executa(QStringLiteral("DELETE FROM USUARIOS"));
    // There is one profile after the first start, so no WHERE is needed. Its users were deleted
    // beforehand, since they refer to it by the identifier changed here.
    amb.Executa(QStringLiteral("UPDATE PERFUSUARIOS SET ID = 7, DESIGNACAO = 'Recepção', PRIVILEGIOS = 32"));
    // Inserted after 7 but with a lower identifier, so list order and storage order differ.
    amb.Executa(QStringLiteral("INSERT INTO PERFUSUARIOS (ID, DESIGNACAO, PRIVILEGIOS) VALUES (3, 'Admin', -1)"));
    amb.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                               "VALUES (50, 'Ponto remoto', 'Remoto', 'x', 3)"));

    // The only stored user is "Remoto", which is kept out of the list. The list would be empty, so
    // a default administrator is created in memory.
    TConfiguracao* c = amb.Inicia();
    QCOMPARE(c->Perfis.Item<TPerfilDeUsuario>(0)->PegaID(), 3);
    QCOMPARE(c->Usuarios.PegaQuantidadeTotal(), 1);
    auto* padrao = c->Usuarios.Item<TUsuario>(0);
    QCOMPARE(padrao->PegaIdent(), QStringLiteral("Administrador"));
    // Unlike on the very first start, this user is not saved by loading; it stays new until Grava
    // below.
    QCOMPARE(padrao->PegaEstado(), TObjetoPersistente::Novo);
    // Taken from the first profile in the sorted list, 3, and not from 7, which has only the
    // privilege value 32.
    QCOMPARE(padrao->PegaPerfil(), c->PegaPerfilPorId(3));
    QVERIFY(padrao->ConfereSenha(QStringLiteral("1234")));
    // "Remoto" stays outside the list but is found in the database.
    TUsuario* remoto = c->PegaUsuarioPorIdent(QStringLiteral("Remoto"));
    QVERIFY(remoto);
    QCOMPARE(remoto->PegaID(), 50);

    c->Grava();
    // "Remoto" and the new administrator: saving must not drop a user merely because it is missing
    // from the list.
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")), 2);
    QCOMPARE(amb.Valor(QStringLiteral("SELECT IDPERFIL FROM USUARIOS WHERE IDENT = 'Administrador'")).toInt(), 3);
}

void TstConfiguracao::atualizaListas()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    auto* admin = c->Usuarios.Item<TUsuario>(0);
    // An unsaved edit, to show that refreshing the lists does not overwrite it with the stored
    // name.
    admin->AjustaNome(QStringLiteral("Nome ainda não gravado"));
    // Removed in memory only; its row is still in the database when the lists are refreshed.
    c->RemoveProtocolo(c->PegaProtocoloPorId(1));
    // Another program adds rows.
    const int perfil = c->Perfis.Item<TPerfilDeUsuario>(0)->PegaID();
    amb.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                               "VALUES (60, 'Bruno', 'bruno', 'x', %1)")
                    .arg(perfil));
    amb.Executa(QStringLiteral("INSERT INTO USUARIOS (ID, NOME, IDENT, SENHA, IDPERFIL) "
                               "VALUES (61, 'Ponto remoto', 'Remoto', 'x', %1)")
                    .arg(perfil));
    amb.Executa(QStringLiteral("INSERT INTO PERIODOS (ID, NOME, TIPOPERIODO, HORAINICIAL, HORAFINAL, INTERVALO, BIP) "
                               "VALUES (40, 'Madrugada', 2, '02:00', '04:59', 30, 0)"));

    // Adds what is new in the database to the lists and leaves the objects already there
    // untouched.
    c->AtualizaListas();
    // The administrator and bruno. "Remoto" was inserted as well but is kept out, as it is on
    // loading.
    QCOMPARE(c->Usuarios.PegaQuantidade(), 2);
    // The same object, not a reloaded copy, so pointers held by callers stay valid across a
    // refresh.
    QCOMPARE(c->Usuarios.Item<TUsuario>(0), admin);
    QCOMPARE(admin->PegaNome(), QStringLiteral("Nome ainda não gravado"));
    auto* bruno = c->Usuarios.Item<TUsuario>(1);
    QCOMPARE(bruno->PegaIdent(), QStringLiteral("bruno"));
    // Added items are linked to the profile and type objects already in memory, just as on a full
    // load.
    QCOMPARE(bruno->PegaPerfil(), c->PegaPerfilPorId(perfil));
    QVERIFY(c->PegaPeriodoPorId(40));
    QCOMPARE(c->PegaPeriodoPorId(40)->PegaTipoPeriodo(), c->PegaTipoPeriodoPorId(2));
    // The removed protocol is not brought back: its deletion is still due.
    QVERIFY(!c->PegaProtocoloPorId(1));
    // Three stock protocols less the removed one, although its row was still there to be read.
    QCOMPARE(c->Protocolos.PegaQuantidade(), 2);
    c->Grava();
    QCOMPARE(amb.Conta(QStringLiteral("SELECT COUNT(*) FROM PROTOCOLOS WHERE ID = 1")), 0);
}

void TstConfiguracao::padroesPorIdentificador()
{
    TAmbienteConfiguracao amb;
    TConfiguracao* c = amb.Inicia();
    // The setter takes any number. Whether it names a protocol is found out only when the object
    // is asked for, and the answer is null if none matches, so callers must test the pointer.
    c->AjustaIDProtocoloPadrao(99);
    QVERIFY(!c->PegaProtocoloPadrao());
    // Not saved yet, but a removed protocol no longer counts for the lookup, even though the
    // default identifier still names it.
    c->RemoveProtocolo(c->PegaProtocoloPorId(2));
    QVERIFY(!c->PegaProtocoloPadraoMAPA());
    // A negative identifier is treated like an unknown one and gives null.
    c->AjustaIDUsuarioPadrao(-4);
    QVERIFY(!c->PegaUsuarioPadrao());
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TstConfiguracao)
#include "tst_configuracao.moc"
