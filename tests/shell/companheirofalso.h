#pragma once
// A fake telemedicine companion on loopback: for each scripted connection
// it reads one command line, records it and answers the scripted parts.
// It runs on its own thread because the channel blocks the caller; each
// command is also reported by a signal delivered on the test's thread.
#include "shell/canalauxiliar.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

struct TRoteiroCompanheiro {
    QList<QByteArray> partes; // written one after the other
    int pausaMs = 0;          // before each part
    bool fecha = true;        // close after the last part (else wait for the client)
};

class TCompanheiroFalso : public QThread {
    Q_OBJECT
public:
    explicit TCompanheiroFalso(QList<TRoteiroCompanheiro> roteiros) : m_roteiros(std::move(roteiros))
    {
        start();
        m_pronto.acquire();
    }
    ~TCompanheiroFalso() override
    {
        requestInterruption();
        wait();
    }
    quint16 Porta() const { return m_porta; }
    QList<QByteArray> Recebidos() const
    {
        QMutexLocker l(&m_mutex);
        return m_recebidos;
    }
    int Conexoes() const
    {
        QMutexLocker l(&m_mutex);
        return m_conexoes;
    }

signals:
    void ComandoRecebido(const QByteArray& comando);

protected:
    void run() override
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        m_pronto.release();
        for (const TRoteiroCompanheiro& r : m_roteiros) {
            while (!servidor.waitForNewConnection(50) && !isInterruptionRequested()) {
            }
            if (isInterruptionRequested())
                return;
            QTcpSocket* c = servidor.nextPendingConnection();
            {
                QMutexLocker l(&m_mutex);
                ++m_conexoes;
            }
            QByteArray comando;
            while (!comando.contains("\r\n") && c->waitForReadyRead(5000))
                comando += c->readAll();
            {
                QMutexLocker l(&m_mutex);
                m_recebidos << comando;
            }
            // This object lives on the test's thread: the signal goes out there.
            QMetaObject::invokeMethod(
                this, [this, comando] { emit ComandoRecebido(comando); }, Qt::QueuedConnection);
            for (const QByteArray& parte : r.partes) {
                if (r.pausaMs)
                    QThread::msleep(ulong(r.pausaMs));
                c->write(parte);
                c->waitForBytesWritten(2000);
            }
            if (r.fecha) {
                c->disconnectFromHost();
                if (c->state() != QAbstractSocket::UnconnectedState)
                    c->waitForDisconnected(2000);
            } else {
                c->waitForDisconnected(20000);
            }
            delete c;
        }
    }

private:
    QList<TRoteiroCompanheiro> m_roteiros;
    QSemaphore m_pronto;
    quint16 m_porta = 0;
    mutable QMutex m_mutex;
    QList<QByteArray> m_recebidos;
    int m_conexoes = 0;
};

// The program's channel to the companion, pointed at a fake on 'porta':
// installed, nothing started, no wait between attempts.
inline TCanalAuxiliar CanalParaFalso(quint16 porta)
{
    TConfiguracaoCanal cfg;
    cfg.porta = porta;
    cfg.prazoRespostaMs = 5000;
    TCanalAuxiliar::TOperacoes op;
    op.instalado = [] { return true; };
    op.inicia = [] {};
    op.espera = [](int) {};
    return TCanalAuxiliar(cfg, op);
}
