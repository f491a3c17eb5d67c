/*
 * Carries bytes between the recorder driver and a serial device through one QSerialPort that this
 * object owns as its child. Calls that read, write or change line settings first check that the
 * port is open, and answer false, empty or zero when it is not. Arrivals are announced by the
 * inherited signal and wait in the port until Le takes them or Descarta drops them.
 */
#include "recorders/kd5093linha.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <cerrno>
#include <sys/ioctl.h>

TLinhaSerialKD5093::TLinhaSerialKD5093(QObject* dono) : TLinhaKD5093(dono), m_porta(new QSerialPort(this))
{
    connect(m_porta, &QSerialPort::readyRead, this, &TLinhaKD5093::BytesChegaram);
}

// The port, a child, is destroyed later by QObject's own destructor, so it still exists here.
TLinhaSerialKD5093::~TLinhaSerialKD5093() { Fecha(); }

bool TLinhaSerialKD5093::Abre(const QString& dispositivo, int baud)
{
    // Closing first allows reopening on another device; an empty name therefore leaves the line
    // closed.
    Fecha();
    if (dispositivo.isEmpty())
        return false;
    m_porta->setPortName(dispositivo);
    m_porta->setBaudRate(baud);
    m_porta->setDataBits(QSerialPort::Data8);
    m_porta->setParity(QSerialPort::NoParity);
    m_porta->setStopBits(QSerialPort::TwoStop);
    m_porta->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_porta->open(QIODevice::ReadWrite)) {
        m_porta->clearError();
        return false;
    }
    m_porta->clearError();
    return true;
}

void TLinhaSerialKD5093::Fecha()
{
    if (m_porta->isOpen()) {
        m_porta->close();
        m_porta->clearError();
    }
}

bool TLinhaSerialKD5093::Aberta() const { return m_porta->isOpen(); }

bool TLinhaSerialKD5093::AjustaVelocidade(int baud) { return m_porta->isOpen() && m_porta->setBaudRate(baud); }

bool TLinhaSerialKD5093::AjustaLinhaModem(int linha, bool ligado)
{
    if (!m_porta->isOpen())
        return false;
    // The ioctl takes a pointer to a mask and touches only the bits set in it, so changing RTS
    // leaves DTR as it was.
    int bits = linha;
    if (::ioctl(int(m_porta->handle()), ligado ? TIOCMBIS : TIOCMBIC, &bits) == 0)
        return true;
    // errno still belongs to the ioctl above; no other call may come between them.
    return errno == ENOTTY;
}

bool TLinhaSerialKD5093::AjustaRTS(bool ligado) { return AjustaLinhaModem(TIOCM_RTS, ligado); }

bool TLinhaSerialKD5093::AjustaDTR(bool ligado) { return AjustaLinhaModem(TIOCM_DTR, ligado); }

bool TLinhaSerialKD5093::Escreve(const QByteArray& bytes, int prazoMs)
{
    if (!m_porta->isOpen() || m_porta->write(bytes) != bytes.size())
        return false;
    QElapsedTimer relogio;
    relogio.start();
    while (m_porta->bytesToWrite() > 0) {
        // All waits share one budget: with prazoMs 500 and 120 ms gone, the next wait lasts at
        // most 380 ms.
        const qint64 resta = prazoMs - relogio.elapsed();
        if (resta <= 0 || !m_porta->waitForBytesWritten(int(resta)))
            return m_porta->bytesToWrite() == 0;
    }
    return true;
}

QByteArray TLinhaSerialKD5093::Le(int maximo) { return m_porta->isOpen() ? m_porta->read(maximo) : QByteArray(); }

qint64 TLinhaSerialKD5093::Disponiveis() const { return m_porta->isOpen() ? m_porta->bytesAvailable() : 0; }

void TLinhaSerialKD5093::Descarta()
{
    if (m_porta->isOpen()) {
        m_porta->clear();
        m_porta->readAll();
    }
}
