#pragma once
// A stand-in for the 58317 companion program: a thread that connects to the
// dialog's channel, greets, records every message it gets, answers each
// with a result and then with the messages its script gives for that
// number (a recorder that reads or programs well, unless a test changes a
// step). After 1554 it leaves, as the real one does.
#include "recorders/canal58317.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QThread>
#include <atomic>

struct TMedidaFalsa58317 {
    int dia = 15, mes = 3, ano = 2024, hora = 10, minuto = 30;
    int pas = 120, pad = 80, fc = 70, codigo = 0;
    bool completa = true; // field 10 is sent
};

class TCompanheiro58317Falso : public QThread {
public:
    struct TRoteiro {
        QString saudacao = canal58317::kTituloCompanheiro;
        qint32 resultado = 1;
        // The answers go out before the result, while the dialog still waits.
        bool respondeAntesDoResultado = false;
        bool saiNoFim = true;
        QMap<qint32, QList<TQuadro58317>> respostas;
    };
    // Up to the question "already read?": every step answered well.
    static TRoteiro RoteiroBase(bool jaLido);
    // A reading of these records for the exam with these ids.
    static TRoteiro RoteiroLeitura(int idPaciente, int idExame, const QList<TMedidaFalsa58317>& medidas);
    static TRoteiro RoteiroProgramacao();
    // The field messages of one record.
    static QList<TQuadro58317> Campos(int indice, const TMedidaFalsa58317& m);

    explicit TCompanheiro58317Falso(TRoteiro roteiro = RoteiroBase(false));
    ~TCompanheiro58317Falso() override;

    // Connects to 'canal' on its own thread.
    void Inicia(const QString& canal);
    // A launcher for the channel: starts this fake and answers 'pid' (this
    // process unless another is given).
    canal58317::TLancador Lancador(qint64 pid = 0);

    QList<TQuadro58317> Recebidos() const;
    QList<qint32> Numeros() const;
    bool Conectou() const { return m_conectou; }
    bool Desconectado() const { return m_desconectado; }

protected:
    void run() override;

private:
    TRoteiro m_roteiro;
    QString m_canal;
    mutable QMutex m_mutex;
    QList<TQuadro58317> m_recebidos;
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_conectou{false};
    std::atomic<bool> m_desconectado{false};
};
