#pragma once
// The serial line the KD5093 driver talks through: open, speed (always 8
// data bits, no parity, two stop bits), the two modem lines, writing,
// reading what arrived, and a signal when bytes arrive. The program uses
// TLinhaSerialKD5093 over QSerialPort; tests record what the driver does
// with a fake of this interface.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

class TLinhaKD5093 : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TLinhaKD5093() override = default;

    // Opens the device for reading and writing, not shared, at 'baud' 8N2
    // without flow control; false when it cannot.
    virtual bool Abre(const QString& dispositivo, int baud) = 0;
    virtual void Fecha() = 0;
    virtual bool Aberta() const = 0;
    virtual bool AjustaVelocidade(int baud) = 0;
    // The modem lines; false when the line refuses them.
    virtual bool AjustaRTS(bool ligado) = 0;
    virtual bool AjustaDTR(bool ligado) = 0;
    // Writes every byte and waits (at most 'prazoMs') until they left;
    // false when the write failed or did not finish in time.
    virtual bool Escreve(const QByteArray& bytes, int prazoMs) = 0;
    // Takes up to 'maximo' of the bytes that arrived.
    virtual QByteArray Le(int maximo) = 0;
    virtual qint64 Disponiveis() const = 0;
    // Drops what waits in both directions.
    virtual void Descarta() = 0;

signals:
    void BytesChegaram();
};

class TLinhaSerialKD5093 : public TLinhaKD5093 {
    Q_OBJECT
public:
    explicit TLinhaSerialKD5093(QObject* dono = nullptr);
    ~TLinhaSerialKD5093() override;

    bool Abre(const QString& dispositivo, int baud) override;
    void Fecha() override;
    bool Aberta() const override;
    bool AjustaVelocidade(int baud) override;
    bool AjustaRTS(bool ligado) override;
    bool AjustaDTR(bool ligado) override;
    bool Escreve(const QByteArray& bytes, int prazoMs) override;
    QByteArray Le(int maximo) override;
    qint64 Disponiveis() const override;
    void Descarta() override;

private:
    // Sets or clears one modem line on the open port. A pseudo-terminal has
    // no modem lines (ENOTTY): that is not a failure.
    bool AjustaLinhaModem(int linha, bool ligado);

    QSerialPort* m_porta;
};
