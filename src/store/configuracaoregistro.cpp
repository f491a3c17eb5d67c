// The workstation's settings: key "Software\Velantis\Pressoria" of the
// per-user settings store, one string value per setting (integers in
// decimal, booleans "1"/"0", texts unchanged).
#include "store/configuracao.h"

#include "platform/registro.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

// All three TConfiguracaoPersistente methods below open this same key. A changed path leaves the
// values already saved behind, and the settings then read as their defaults.
const QString kChave = QStringLiteral("Software\\Velantis\\Pressoria");

// Decides how a value's text is converted and which accessor pair of TValorRegistro is called.
// LeRegistro and GravaRegistro both switch on it, so a new kind needs a case in each; without one,
// the writer would store an empty text.
enum class TTipoValor {
    // The only range limit is what fits 32 bits: the setter gets whatever number parses, negative
    // ones included.
    Inteiro,
    Booleano,    // read as an integer, true when not 0; written "1" or "0"
    // A stored empty text stays empty; the default serves only when the value does not exist.
    Texto,
    PortaSerial, // a device name; an old port number n reads as "/dev/ttyS(n-1)"
};

// One row of the settings table, tying a stored value to a property of TConfiguracao. Just one
// accessor pair is filled: the integer pair for Inteiro and Booleano, the text pair for Texto and
// PortaSerial. Readers pick the pair by tipo and call it without a null test, so tipo and pair
// must agree. The members are plain function pointers, so the lambdas in the macros cannot capture
// anything.
struct TValorRegistro {
    const char* secao;
    // Part of the stored path, so a new spelling here makes values already saved read as the
    // default. It need not match the property: "TipoMaguito" holds TipoManguito.
    const char* nome;
    TTipoValor tipo;
    const char* padrao; // what a missing or unreadable value reads as
    int (*pegaInteiro)(const TConfiguracao&);
    void (*ajustaInteiro)(TConfiguracao&, int);
    QString (*pegaTexto)(const TConfiguracao&);
    void (*ajustaTexto)(TConfiguracao&, const QString&);
};

// Pastes Prop onto Pega and Ajusta, so the property needs both methods. The getter must return
// exactly int: the lambda's deduced return type has to match the pointer in the table.
#define REG_INTEIRO(secao, nome, padrao, Prop)                                                               \
    {secao, nome, TTipoValor::Inteiro, padrao, [](const TConfiguracao& c) { return c.Pega##Prop(); },        \
     [](TConfiguracao& c, int v) { c.Ajusta##Prop(v); }, nullptr, nullptr}
// The int() cast gives the lambda the return type that pegaInteiro requires, and v != 0 turns the
// number back into a flag, so a stored "7" or "-1" sets true.
#define REG_BOOLEANO(secao, nome, padrao, Prop)                                                              \
    {secao, nome, TTipoValor::Booleano, padrao, [](const TConfiguracao& c) { return int(c.Pega##Prop()); },  \
     [](TConfiguracao& c, int v) { c.Ajusta##Prop(v != 0); }, nullptr, nullptr}
// An integer property kept as a flag (0 or 1).
#define REG_BOOLEANO_INTEIRO(secao, nome, padrao, Prop)                                                      \
    {secao, nome, TTipoValor::Booleano, padrao, [](const TConfiguracao& c) { return c.Pega##Prop(); },       \
     [](TConfiguracao& c, int v) { c.Ajusta##Prop(v != 0 ? 1 : 0); }, nullptr, nullptr}
// For flags that are public data members of TConfiguracao, without a Pega and Ajusta pair; the
// lambdas read and assign the member directly.
#define REG_MEMBRO(secao, nome, padrao, Membro)                                                              \
    {secao, nome, TTipoValor::Booleano, padrao, [](const TConfiguracao& c) { return int(c.Membro); },        \
     [](TConfiguracao& c, int v) { c.Membro = v != 0; }, nullptr, nullptr}
// Shared by both text kinds. A port is converted by LePorta before ajustaTexto is called, so the
// accessors are the same and only tipo differs.
#define REG_TEXTO_(tipo, secao, nome, padrao, Prop)                                                          \
    {secao, nome, tipo, padrao, nullptr, nullptr, [](const TConfiguracao& c) { return c.Pega##Prop(); },     \
     [](TConfiguracao& c, const QString& v) { c.Ajusta##Prop(v); }}
#define REG_TEXTO(secao, nome, padrao, Prop) REG_TEXTO_(TTipoValor::Texto, secao, nome, padrao, Prop)
// The default passes through LePorta too, so it can be a port number: "1" gives "/dev/ttyS0".
#define REG_PORTA(secao, nome, padrao, Prop) REG_TEXTO_(TTipoValor::PortaSerial, secao, nome, padrao, Prop)

// In the order they are read.
const TValorRegistro kValores[] = {
    REG_INTEIRO("Geral", "EstiloInterface", "2", EstiloInterface),
    REG_TEXTO("Geral", "ArquivoSkin", "", ArquivoSkin),
    REG_INTEIRO("Geral", "DefaultSidePanel", "0", DefaultSidePanel),
    REG_BOOLEANO("Geral", "PrimeiraExecucao", "1", PrimeiraExecucao),
    REG_BOOLEANO("Geral", "MostrarListaVariaveisExame", "1", MostrarListaVariaveisExame),
    REG_BOOLEANO("Geral", "MostrarGraficosThumb", "1", MostrarGraficosThumb),
    REG_BOOLEANO("Geral", "MostrarCockoft", "1", MostrarCockoft),
    REG_BOOLEANO("Geral", "MostrarSanaka", "1", MostrarSanaka),
    REG_TEXTO("DICOM", "DCM_SERVIDORWORKLIST", "", ServidorWorklist),
    REG_INTEIRO("DICOM", "DCM_PORTAWORKLIST", "0", PortaWorklist),
    REG_TEXTO("DICOM", "DCM_LOCALAEWORKLIST", "", LocalAEWorklist),
    REG_TEXTO("DICOM", "DCM_TARGETAEWORKLIST", "", TargetAEWorklist),
    REG_TEXTO("DICOM", "DCM_SERVIDORENVIO", "", ServidorEnvio),
    REG_INTEIRO("DICOM", "DCM_PORTAENVIO", "0", PortaEnvio),
    REG_TEXTO("DICOM", "DCM_LOCALAEENVIO", "", LocalAEEnvio),
    REG_TEXTO("DICOM", "DCM_TARGETAEENVIO", "", TargetAEEnvio),
    REG_TEXTO("DICOM", "DCM_MODALITY", "MAPA", ModalityDicom),
    REG_BOOLEANO("DICOM\\Config", "ApagarArquivos", "1", ApagarArquivosDicom),
    REG_INTEIRO("DICOM\\Config", "Encapsulamento", "0", EncapsulamentoDicom),
    REG_BOOLEANO("DICOM\\Config", "AssociarWorklist", "0", AssociarWorklist),
    REG_BOOLEANO_INTEIRO("Geral\\ITB", "Metodo", "1", MetodoITB),
    REG_BOOLEANO("Geral\\MRPA", "AvisoMonitorIniciado", "1", AvisoMonitorIniciadoMRPA),
    REG_BOOLEANO("Geral\\MRPA", "ApagarDadosMonitor", "1", ApagarDadosMonitorMRPA),
    REG_BOOLEANO("Geral\\MRPA", "MarcarMedidasDefault", "1", MarcarMedidasDefaultMRPA),
    REG_BOOLEANO("Geral\\MRPA", "ImprimirDiarioInicilizacao", "1", ImprimirDiarioMRPA),
    REG_BOOLEANO("Geral\\MAPA", "AvisoMonitorIniciado", "1", AvisoMonitorIniciadoMAPA),
    REG_BOOLEANO("Geral\\MAPA", "ImprimirDiarioInicilizacao", "1", ImprimirDiarioMAPA),
    REG_BOOLEANO("Relatorio\\MRPA", "DadosExame", "1", ImprimeDadosExameMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "Laudo", "1", ImprimeLaudoMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "Medidas", "1", ImprimeMedidasMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "EstatisticasTotal", "1", ImprimeEstatisticasTotalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "EstatisticasTotalEPeriodos", "0", ImprimeEstatisticasTotalEPeriodosMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "TendenciasTotal", "1", ImprimeTendenciasTotalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "TendenciasTotalEPeriodos", "0", ImprimeTendenciasTotalEPeriodosMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "CorrelacaoTotal", "1", ImprimeCorrelacaoTotalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "CorrelacaoTotalEPeriodos", "0", ImprimeCorrelacaoTotalEPeriodosMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "HistogramasTotal", "0", ImprimeHistogramasTotalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "HistogramasTotalEPeriodos", "0", ImprimeHistogramasTotalEPeriodosMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "CargasPressoricasTotal", "1", ImprimeCargasPressoricasTotalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "CargasPressoricasTotalEPeriodos", "0",
                 ImprimeCargasPressoricasTotalEPeriodosMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "TodasMedidas", "0", ImprimeTodasMedidasMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "Hachurados", "0", ImprimeHachuradosMRPA),
    REG_INTEIRO("Grafico\\MRPA", "CorNormal", "32768", CorNormalMRPA),
    REG_INTEIRO("Grafico\\MRPA", "CorAcimaNormal", "255", CorAcimaNormalMRPA),
    REG_INTEIRO("Grafico\\MRPA", "CorAbaixoNormal", "16711680", CorAbaixoNormalMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "ResumoExame", "1", ImprimeResumoExameMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "Evolucao", "0", ImprimeEvolucaoMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "ResumoEstatistica", "0", ImprimeResumoEstatisticaMRPA),
    REG_BOOLEANO("Geral\\MAPA", "ABPM04", "1", ABPM04Habilitado),
    REG_BOOLEANO("Geral\\MAPA", "58317", "0", 58317Habilitado),
    REG_BOOLEANO("Geral\\MAPA", "BlueBP05", "1", BlueBP05Habilitado),
    REG_BOOLEANO("Geral\\MAPA", "KD5093", "1", KD5093Habilitado),
    REG_PORTA("Geral\\MAPA", "PortaComKD5093", "1", PortaComKD5093),
    REG_PORTA("Geral\\MAPA", "PortaCom", "1", PortaComABPM04),
    REG_PORTA("Geral\\MAPA", "PortaComBlueBP05", "1", PortaComBlueBP05),
    REG_PORTA("Geral\\MAPA", "PortaCom58317", "1", PortaCom58317),
    REG_BOOLEANO("Geral\\MAPA", "MostraMedidas", "1", MostraMedidas),
    REG_INTEIRO("Geral\\MAPA", "TipoMaguito", "0", TipoManguito),
    REG_INTEIRO("Geral\\MAPA", "PressaoMaxima", "2", PressaoMaxima),
    REG_BOOLEANO("Relatorio\\MAPA", "DadosExame", "1", ImprimeDadosExameMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "Laudo", "1", ImprimeLaudoMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "Medidas", "1", ImprimeMedidasMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "EstatisticasTotal", "1", ImprimeEstatisticasTotalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "EstatisticasTotalEPeriodos", "0", ImprimeEstatisticasTotalEPeriodosMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "TendenciasTotal", "1", ImprimeTendenciasTotalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "TendenciasTotalEPeriodos", "0", ImprimeTendenciasTotalEPeriodosMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "CorrelacaoTotal", "1", ImprimeCorrelacaoTotalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "CorrelacaoTotalEPeriodos", "0", ImprimeCorrelacaoTotalEPeriodosMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "HistogramasTotal", "0", ImprimeHistogramasTotalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "HistogramasTotalEPeriodos", "0", ImprimeHistogramasTotalEPeriodosMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "CargasPressoricasTotal", "1", ImprimeCargasPressoricasTotalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "CargasPressoricasTotalEPeriodos", "0",
                 ImprimeCargasPressoricasTotalEPeriodosMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "TodasMedidas", "0", ImprimeTodasMedidasMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "Hachurados", "0", ImprimeHachuradosMAPA),
    REG_INTEIRO("Grafico\\MAPA", "CorNormal", "32768", CorNormalMAPA),
    REG_INTEIRO("Grafico\\MAPA", "CorAcimaNormal", "255", CorAcimaNormalMAPA),
    REG_INTEIRO("Grafico\\MAPA", "CorAbaixoNormal", "16711680", CorAbaixoNormalMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "ResumoExame", "1", ImprimeResumoExameMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "DescensoAscenso", "1", ImprimeDescensoAscensoMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "MediaHoraria", "1", ImprimeMediaHorariaMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "IARA", "0", ImprimeIARAMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "Evolucao", "0", ImprimeEvolucaoMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "ResumoEstatistica", "0", ImprimeResumoEstatisticaMAPA),
    REG_BOOLEANO("Integrador", "Ativado", "0", IntegradorAtivado),
    REG_INTEIRO("Integrador", "PortaServidorLocal", "12341", PortaServidorLocal),
    REG_INTEIRO("Integrador", "PortaServidorRemoto", "12340", PortaServidorRemoto),
    REG_TEXTO("Integrador", "IPServidorRemoto", "127.0.0.1", IPServidorRemoto),
    REG_TEXTO("Exportacao", "Caminho", "<PADRAO>", CaminhoExportacao),
    REG_TEXTO("Exportacao", "NomeArquivo", "<PACIENTE>", NomeArquivoExportacao),
    REG_MEMBRO("Exportacao", "Comprimido", "0", ExportacaoComprimido),
    REG_MEMBRO("Exportacao", "Otimizado", "1", ExportacaoOtimizado),
    REG_MEMBRO("Exportacao", "MostraDialogo", "1", ExportacaoMostraDialogo),
    REG_BOOLEANO("Relatorio\\MAPA", "ImprimeAbaixoDosLimitesMAPA", "0", ImprimeAbaixoDosLimitesMAPA),
    REG_BOOLEANO("Relatorio\\MAPA", "ImprimeAssinaturaDigitalizadaMAPA", "0", ImprimeAssinaturaDigitalizadaMAPA),
    REG_BOOLEANO("Relatorio\\MRPA", "ImprimeAbaixoDosLimitesMRPA", "0", ImprimeAbaixoDosLimitesMRPA),
    REG_BOOLEANO("Relatorio\\MRPA", "ImprimeAssinaturaDigitalizadaMRPA", "0", ImprimeAssinaturaDigitalizadaMRPA),
};

// Sections are written as the registry paths ("Geral\\MAPA"); the store
// separates levels with "/".
QString Caminho(const QString& secao, const QString& nome)
{
    // Works on a copy because replace changes the string in place. Section "Geral\\MAPA" and name
    // "PortaCom" give "Geral/MAPA/PortaCom"; a section already written with "/" passes through
    // unchanged.
    return QString(secao).replace(u'\\', u'/') + u'/' + nome;
}

// The path under which both LeRegistro and GravaRegistro address a row. It must be unique in the
// table, since two rows with the same path would share one stored value.
QString Nome(const TValorRegistro& v)
{
    // Table texts are decoded as Latin-1, so keep them ASCII: an accented letter saved as UTF-8 in
    // the source would become two characters.
    return Caminho(QString::fromLatin1(v.secao), QString::fromLatin1(v.nome));
}

// A whole decimal number that fits 32 bits.
bool LeInteiro(const QString& texto, int& valor)
{
    bool ok = false;
    // Surrounding spaces are accepted, so " 12 " gives 12. Base 10 is fixed, so "0x10" fails, and
    // so does "3000000000", which overflows an int.
    const int v = texto.trimmed().toInt(&ok, 10);
    // toInt returns 0 on failure, so valor is assigned only on success and otherwise keeps what
    // the caller put there.
    if (ok)
        valor = v;
    return ok;
}

// The port's device name. Stored values of older versions are COM port
// numbers: n is the n-th serial line, "/dev/ttyS(n-1)".
QString LePorta(const QString& texto, const char* padrao)
{
    int n = 0;
    // An empty text or a number below 1 names no port, so the default is put through the same
    // rules: "0" with default "1" ends as "/dev/ttyS0". The default itself must be a number from 1
    // up or a non-empty name, or this recursion would not end.
    if (texto.trimmed().isEmpty() || (LeInteiro(texto, n) && n < 1))
        return LePorta(QString::fromLatin1(padrao), padrao);
    // Port numbers count from 1 and ttyS devices from 0, so "3" becomes "/dev/ttyS2".
    if (LeInteiro(texto, n))
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    // Text that is not a number is taken as a device name and returned as stored, without
    // trimming. This lets a name that was already converted and saved be read back unchanged.
    return texto;
}

} // namespace

// Tells a value that is really stored from one that LeRegistro filled in from its default. The
// section may use the table's backslashes, as Caminho converts them.
bool TConfiguracaoPersistente::ValorNoRegistro(const QString& secao, const QString& nome)
{
    TRegistro r;
    // The && keeps ValorExiste from being asked when the key did not open.
    return r.AbreChave(kChave, false) && r.ValorExiste(Caminho(secao, nome));
}

// Sets every property in the table, so values changed in memory but not saved are overwritten.
// Anything missing or unreadable falls back to the row's default, with no error reported to the
// caller.
void TConfiguracaoPersistente::LeRegistro()
{
    TRegistro r;
    // When the key does not open, existe is false for each row and the whole configuration is
    // loaded from defaults.
    const bool chave = r.AbreChave(kChave, false);
    // Dereferenced without a test, here and in GravaRegistro, so m_configuracao must already point
    // to an object.
    TConfiguracao& c = *m_configuracao;
    for (const TValorRegistro& v : kValores) {
        const QString nome = Nome(v);
        const bool existe = chave && r.ValorExiste(nome);
        const QString texto = existe ? r.LeTexto(nome) : QString::fromLatin1(v.padrao);
        switch (v.tipo) {
        // Flags take the same path as integers; their setter lambda reduces the number to true or
        // false.
        case TTipoValor::Inteiro:
        case TTipoValor::Booleano: {
            int valor = 0;
            // Covers a value that exists but does not parse: "abc" stored for EstiloInterface
            // yields its default, 2. A missing value already carries the default text and parses
            // at the first attempt.
            if (!LeInteiro(texto, valor))
                LeInteiro(QString::fromLatin1(v.padrao), valor);
            v.ajustaInteiro(c, valor);
            break;
        }
        case TTipoValor::Texto:
            v.ajustaTexto(c, texto);
            break;
        case TTipoValor::PortaSerial:
            // The default is passed along because LePorta, unlike the plain text case, also
            // replaces a stored value that is empty or below 1.
            v.ajustaTexto(c, LePorta(texto, v.padrao));
            break;
        }
    }
}

// Writes every row, even those equal to their default. From then on the stored value wins, so a
// default later changed in the table reaches only stations that have no such value saved.
void TConfiguracaoPersistente::GravaRegistro()
{
    TRegistro r;
    r.AbreChave(kChave, true);
    const TConfiguracao& c = *m_configuracao;
    for (const TValorRegistro& v : kValores) {
        QString texto;
        switch (v.tipo) {
        case TTipoValor::Inteiro:
            // Decimal with a leading minus where needed, the form LeInteiro reads back.
            texto = QString::number(v.pegaInteiro(c));
            break;
        case TTipoValor::Booleano:
            // Any number but 0 is written as "1", so an integer property used as a flag cannot
            // store a 2.
            texto = v.pegaInteiro(c) != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case TTipoValor::Texto:
        case TTipoValor::PortaSerial:
            // Ports are written as the property holds them, with no conversion back to a number.
            texto = v.pegaTexto(c);
            break;
        }
        r.EscreveTexto(Nome(v), texto);
    }
    // Must stay ahead of the file test below, which judges the state left by the writes.
    r.Sincroniza();
    // The store does not report a failed write; a file that is missing or
    // read-only after the write is one.
    const QFileInfo arquivo(TRegistro::CaminhoArquivo());
    // The exception text is UTF-8, as toStdString produces it, so a caller showing the message
    // must decode it as such.
    if (!arquivo.exists() || !arquivo.isWritable())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar as configurações da estação em %1.")
                .arg(arquivo.filePath())
                .toStdString());
}
