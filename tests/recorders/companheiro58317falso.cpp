/*
 * Plays the companion's side of the channel from a script that maps each message number to the
 * messages sent back. The static functions build scripts, Lancador hands the dialog a way to start
 * the thread, and run() then connects, greets and answers until it is told to stop, the channel
 * closes or the final message arrives. The script and channel name are set before the thread
 * starts and are read without a lock. The list of received messages is shared with the test and
 * guarded by the mutex, and the state flags are atomic.
 */
#include "companheiro58317falso.h"

#include "recorders/syncmonitor58317.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QMutexLocker>

using namespace sync58317;

namespace {
// Takes lParam before wParam, the reverse of the order in TQuadro58317, because most answers need
// only lParam.
TQuadro58317 Q(qint32 numero, qint32 lParam, qint32 wParam = 0) { return {numero, wParam, lParam, QString()}; }
} // namespace

TCompanheiro58317Falso::TRoteiro TCompanheiro58317Falso::RoteiroBase(bool jaLido)
{
    TRoteiro r;
    for (qint32 n : {Conecta, Sincroniza, Modelo, Trava})
        r.respostas[n] = {Q(n, 1)};
    r.respostas[JaLido] = {Q(JaLido, jaLido ? 1 : 0)};
    return r;
}

// wParam packs the field and the record as field * 1024 + index: field 3 of record 5 travels as
// 3077. The index must stay below 1024 or it would run into the field number. Field 10 carries no
// value; leaving it out gives a record that never completes.
QList<TQuadro58317> TCompanheiro58317Falso::Campos(int indice, const TMedidaFalsa58317& m)
{
    QList<TQuadro58317> r;
    const int valores[] = {m.dia, m.mes, m.ano, m.hora, m.minuto, m.pas, m.pad, m.fc, m.codigo};
    for (int campo = 1; campo <= 9; ++campo)
        r << Q(CampoMedida, valores[campo - 1], campo * 1024 + indice);
    if (m.completa)
        r << Q(CampoMedida, 0, 10 * 1024 + indice);
    return r;
}

TCompanheiro58317Falso::TRoteiro TCompanheiro58317Falso::RoteiroLeitura(int idPaciente, int idExame,
                                                                         const QList<TMedidaFalsa58317>& medidas)
{
    TRoteiro r = RoteiroBase(false);
    // The whole reading is the answer to the single LeExame message. With two records the progress
    // goes 0, 1, 2 out of 2, each step following the fields of its record.
    QList<TQuadro58317>& leitura = r.respostas[LeExame];
    leitura << Q(IdPaciente, idPaciente) << Q(IdExame, idExame) << Q(Progresso, int(medidas.size()), 0)
            << Q(QuantidadeMedidas, int(medidas.size()));
    for (int i = 0; i < medidas.size(); ++i) {
        leitura << Campos(i, medidas[i]);
        leitura << Q(Progresso, int(medidas.size()), i + 1);
    }
    leitura << Q(FimOperacao, LeExame);
    return r;
}

TCompanheiro58317Falso::TRoteiro TCompanheiro58317Falso::RoteiroProgramacao()
{
    TRoteiro r = RoteiroBase(true);
    for (qint32 n : {IdPaciente, IdExame, FimPeriodos, LimpaConfiguracao, AjustaDataHora, GravaPacienteExame,
                     ProgramaPeriodos})
        r.respostas[n] = {Q(n, 1)};
    r.respostas[OpcaoDisplay] = {Q(OpcaoDisplay, 0)};
    // The last step is answered with the end of the operation instead of an echo of its own
    // number.
    r.respostas[ProgramaDisplay] = {Q(FimOperacao, ProgramacaoTerminada, 1)};
    return r;
}

TCompanheiro58317Falso::TCompanheiro58317Falso(TRoteiro roteiro) : m_roteiro(std::move(roteiro)) {}

TCompanheiro58317Falso::~TCompanheiro58317Falso()
{
    // run() looks at this flag between reads of 20 ms. The wait keeps the members alive until the
    // thread has left them.
    m_parar = true;
    wait(10000);
}

void TCompanheiro58317Falso::Inicia(const QString& canal)
{
    m_canal = canal;
    start();
}

canal58317::TLancador TCompanheiro58317Falso::Lancador(qint64 pid)
{
    // Captures this object, so the fake must outlive the launcher. By default it answers the
    // test's own process id, which belongs to a process that is running.
    return [this, pid](const QString& canal) {
        Inicia(canal);
        return pid > 0 ? pid : QCoreApplication::applicationPid();
    };
}

QList<TQuadro58317> TCompanheiro58317Falso::Recebidos() const
{
    QMutexLocker trava(&m_mutex);
    return m_recebidos;
}

QList<qint32> TCompanheiro58317Falso::Numeros() const
{
    QList<qint32> r;
    for (const TQuadro58317& q : Recebidos())
        r << q.numero;
    return r;
}

void TCompanheiro58317Falso::run()
{
    QLocalSocket s;
    // The socket is created inside run() so that it belongs to this thread, which has no event
    // loop and uses the blocking waits.
    s.connectToServer(m_canal);
    if (!s.waitForConnected(30000))
        return;
    m_conectou = true;
    // A null greeting sends nothing; an empty one that is not null is still sent.
    if (!m_roteiro.saudacao.isNull())
        s.write(canal58317::Codifica({canal58317::kSaudacao, 0, 0, m_roteiro.saudacao}));
    s.waitForBytesWritten(2000);
    QByteArray buffer;
    auto escreve = [&s](const QList<TQuadro58317>& quadros) {
        for (const TQuadro58317& q : quadros)
            s.write(canal58317::Codifica(q));
    };
    while (!m_parar && s.state() == QLocalSocket::ConnectedState) {
        if (!s.waitForReadyRead(20))
            continue;
        buffer += s.readAll();
        QList<TQuadro58317> quadros;
        if (!canal58317::Decodifica(buffer, quadros))
            break;
        for (const TQuadro58317& q : quadros) {
            {
                QMutexLocker trava(&m_mutex);
                m_recebidos << q;
            }
            // The message was recorded before this point, so a test that has seen the answer will
            // also find the message in Recebidos.
            const QList<TQuadro58317> respostas = m_roteiro.respostas.value(q.numero);
            if (m_roteiro.respondeAntesDoResultado)
                escreve(respostas);
            s.write(canal58317::Codifica({canal58317::kResultado, 0, m_roteiro.resultado, QString()}));
            if (!m_roteiro.respondeAntesDoResultado)
                escreve(respostas);
            while (s.bytesToWrite() > 0 && s.waitForBytesWritten(2000)) {
            }
            if (q.numero == Fim && m_roteiro.saiNoFim) {
                s.disconnectFromServer();
                if (s.state() != QLocalSocket::UnconnectedState)
                    s.waitForDisconnected(2000);
                m_desconectado = true;
                return;
            }
        }
    }
    m_desconectado = true;
}
