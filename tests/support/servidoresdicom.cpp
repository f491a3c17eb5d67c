/*
 * Runs DCMTK servers as child processes for tests and wraps the command-line tools that build and
 * read back DICOM objects. A derived constructor prepares its folders inside the temporary
 * m_pasta, builds the argument list and hands it to Inicia, which adds the port and returns once
 * the server accepts connections. The tool functions share Roda, which runs a command to its end
 * and gives back its text. Failures to start or convert are raised as std::runtime_error, so a
 * constructed server has been seen listening.
 */
#include "servidoresdicom.h"

#include "ambiente.h"
#include "processofilho.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

namespace {

constexpr int kTentativasPorta = 5;
constexpr int kPrazoInicioMs = 10000;
constexpr int kPrazoParadaMs = 5000;

// Listening on port 0 makes the system pick an unused port. The socket closes on return, which
// frees the port for the child but also lets another process take it first; Inicia therefore tries
// again with a new one.
int PortaLivre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("nenhuma porta livre");
    return s.serverPort();
}

// Probes by really connecting, for at most 200 ms. The server sees a connection that is dropped at
// once, with no DICOM exchange on it.
bool Escutando(int porta)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    const bool ok = s.waitForConnected(200);
    s.abort();
    return ok;
}

// Standard error is merged into the answer, so the text of a failed tool can go straight into an
// exception. A program that cannot start raises the same error as one still running after 30
// seconds; an exit code other than zero raises nothing and is only reported through 'codigo'.
QString Roda(const QString& programa, const QStringList& argumentos, int* codigo = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    PrendeAoTeste(p);
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        throw std::runtime_error(QStringLiteral("%1 não terminou").arg(programa).toStdString());
    }
    if (codigo)
        *codigo = p.exitCode();
    return QString::fromUtf8(p.readAll());
}

} // namespace

// ------------------------------------------------------------------ base

TServidorDicomTeste::TServidorDicomTeste(QString ae) : m_ae(std::move(ae)) {}

// Stops the server while m_pasta still exists: members are destroyed after this body, and the
// server works on files in that folder.
TServidorDicomTeste::~TServidorDicomTeste() { Para(); }

void TServidorDicomTeste::Inicia(const QString& programa, const QStringList& argumentos)
{
    for (int tentativa = 0; tentativa < kTentativasPorta; ++tentativa) {
        m_porta = PortaLivre();
        m_processo.setStandardOutputFile(m_pasta.filePath(QStringLiteral("servidor.log")), QIODevice::Append);
        m_processo.setStandardErrorFile(m_pasta.filePath(QStringLiteral("servidor.log")), QIODevice::Append);
        PrendeAoTeste(m_processo);
        // The port goes last, where both servers take it as their positional argument. The log is
        // opened in append mode, so the output of failed attempts is kept too.
        m_processo.start(programa, argumentos + QStringList{QString::number(m_porta)});
        if (!m_processo.waitForStarted(kPrazoInicioMs))
            throw std::runtime_error(QStringLiteral("%1 não iniciou").arg(programa).toStdString());
        const QDeadlineTimer prazo(kPrazoInicioMs);
        // A server that dies early, as when its port is taken, ends the wait at once instead of
        // using up the whole deadline. The state is checked along with the port because some other
        // program may be the one listening there.
        while (!prazo.hasExpired() && m_processo.state() == QProcess::Running && !Escutando(m_porta))
            QThread::msleep(20);
        if (m_processo.state() == QProcess::Running && Escutando(m_porta))
            return;
        Para(); // the port was taken meanwhile, or the server failed: another port
    }
    throw std::runtime_error(QStringLiteral("%1 não passou a escutar").arg(programa).toStdString());
}

void TServidorDicomTeste::Para()
{
    // Makes a second call harmless: a test may stop the server itself, and the destructor calls
    // this again.
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.terminate(); // SIGTERM to this process's own id
    if (!m_processo.waitForFinished(kPrazoParadaMs)) {
        m_processo.kill();
        m_processo.waitForFinished(kPrazoParadaMs);
    }
}

// ------------------------------------------------------------------ worklist

TWorklistTeste::TWorklistTeste(const QStringList& dumps, bool mantemConjunto, const QString& ae)
    : TServidorDicomTeste(ae)
{
    // wlmscpfs receives the parent folder 'wl' and looks for a subfolder named after the called AE
    // title, so the title doubles as a folder name. It also expects a file called lockfile in
    // there.
    const QString pastaAe = m_pasta.filePath(QStringLiteral("wl/") + ae);
    QDir().mkpath(pastaAe);
    QFile trava(pastaAe + QStringLiteral("/lockfile"));
    trava.open(QIODevice::WriteOnly);
    trava.close();
    for (const QString& d : dumps) {
        QFile f(dicomteste::PastaDumps() + u'/' + d);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("dump ausente: %1").arg(d).toStdString());
        // Only the last suffix is replaced: "a.b.dump" becomes "a.b.wl". Dumps that share a base
        // name would write the same file.
        const QString nome = QFileInfo(d).completeBaseName() + QStringLiteral(".wl");
        int codigo = 0;
        const QString saida = Roda(QStringLiteral("dump2dcm"), {f.fileName(), pastaAe + u'/' + nome}, &codigo);
        if (codigo != 0)
            throw std::runtime_error(QStringLiteral("dump2dcm %1: %2").arg(d, saida).toStdString());
    }
    QStringList args{QStringLiteral("-dfp"), m_pasta.filePath(QStringLiteral("wl"))};
    if (mantemConjunto)
        args << QStringLiteral("-csk");
    Inicia(QStringLiteral("wlmscpfs"), args);
}

// ------------------------------------------------------------------ store

TArmazenamentoTeste::TArmazenamentoTeste(TModo modo, const QString& ae) : TServidorDicomTeste(ae)
{
    QDir().mkpath(m_pasta.filePath(QStringLiteral("recebidos")));
    QStringList args{QStringLiteral("-od"), m_pasta.filePath(QStringLiteral("recebidos")), QStringLiteral("-aet"), ae};
    if (modo == AceitaJpeg)
        args.prepend(QStringLiteral("+xa"));
    else if (modo == Recusa)
        args.prepend(QStringLiteral("--refuse"));
    Inicia(QStringLiteral("storescp"), args);
}

QStringList TArmazenamentoTeste::Recebidos() const
{
    QDir d(m_pasta.filePath(QStringLiteral("recebidos")));
    QStringList r;
    for (const QString& nome : d.entryList(QDir::Files, QDir::Name))
        r << d.filePath(nome);
    return r;
}

// ------------------------------------------------------------------ tools

namespace dicomteste {

QString PastaDumps() { return PastaDadosTeste() + QStringLiteral("/dicom"); }

void DumpParaArquivo(const QString& dump, const QString& arquivo)
{
    QFile f(arquivo + QStringLiteral(".dump"));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("dump não gravado");
    f.write(dump.toUtf8());
    f.close();
    int codigo = 0;
    const QString saida = Roda(QStringLiteral("dump2dcm"), {f.fileName(), arquivo}, &codigo);
    if (codigo != 0)
        throw std::runtime_error(saida.toStdString());
}

QString Dump(const QString& arquivo, bool utf8)
{
    QStringList args{QStringLiteral("+L"), QStringLiteral("-Un"), arquivo};
    if (utf8)
        args.prepend(QStringLiteral("+U8"));
    return Roda(QStringLiteral("dcmdump"), args);
}

QStringList Valores(const QString& dump, const QString& nomeAtributo)
{
    QStringList r;
    // In "(0010,0010) PN [SILVA^ANA] # 10, 1 PatientName" the group captures "[SILVA^ANA]". The
    // name must end the line and begin at a word boundary, so a longer name ending in the same
    // letters is not taken. Lines are trimmed first, which lets indented attributes inside
    // sequences match as well.
    const QRegularExpression linha(QStringLiteral("^\\([0-9a-f]{4},[0-9a-f]{4}\\) \\w\\w (.*?)\\s+#.*\\b%1$")
                                       .arg(QRegularExpression::escape(nomeAtributo)));
    for (const QString& l : dump.split(u'\n')) {
        const QRegularExpressionMatch m = linha.match(l.trimmed());
        if (!m.hasMatch())
            continue;
        QString v = m.captured(1);
        // Brackets enclose text values and are removed; an unbracketed number stays as it is. An
        // attribute without a value still adds an empty string, keeping the count and order of its
        // occurrences.
        if (v.startsWith(u'[') && v.endsWith(u']'))
            v = v.mid(1, v.size() - 2);
        else if (v.startsWith(u'(')) // "(no value available)", "(Sequence ...)"
            v.clear();
        r << v;
    }
    return r;
}

QString Valor(const QString& dump, const QString& nomeAtributo)
{
    const QStringList v = Valores(dump, nomeAtributo);
    // An absent attribute and one present without a value both give an empty string; Valores tells
    // them apart by its size.
    return v.isEmpty() ? QString() : v.first();
}

QStringList ErrosDciodvfy(const QString& arquivo)
{
    const QString saida = Roda(QStringLiteral("dciodvfy"), {arquivo});
    QStringList linhas;
    for (const QString& l : saida.split(u'\n'))
        if (l.startsWith(QLatin1String("Error")))
            linhas << l;
    return linhas;
}

} // namespace dicomteste
