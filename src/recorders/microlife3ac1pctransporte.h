#pragma once
// The USB link of the home recorder behind a small interface, so the
// component never sees the HID library: the recorder's bridge (vendor
// 0x04B4, product 0x5500) present?, open, feature report, write report, read
// report with a time-out, close. The program uses hidapi (hidraw); tests use
// a scripted recorder.
//
// Threads: Le runs on the component's read thread while the main thread
// writes and checks presence; a back end must allow that.
#include <QByteArray>
#include <functional>
#include <memory>

class TTransporteMicrolife {
public:
    virtual ~TTransporteMicrolife() = default;

    // False when the HID support could not be started: nothing else works.
    virtual bool Disponivel() const = 0;
    // A device with the recorder's vendor and product is plugged in (by
    // enumeration, without opening it).
    virtual bool Presente() = 0;
    // Opens the first such device; false when it cannot be opened.
    virtual bool Abre() = 0;
    // Sends a feature report (byte 0 is the report id); false when refused.
    virtual bool EnviaFeature(const QByteArray& relatorio) = 0;
    // Writes an output report (byte 0 is the report id); blocks until done.
    // Answers the bytes written, 0 when none, -1 on an error.
    virtual int Escreve(const QByteArray& relatorio) = 0;
    // Waits at most 'prazoMs' for an input report, as Linux gives it: without
    // the report-id byte. Empty on a time-out; 'erro' is set when the device
    // failed (unplugged, closed).
    virtual QByteArray Le(int prazoMs, bool& erro) = 0;
    virtual void Fecha() = 0;
};

// hidapi (hidraw): hid_init at construction; when it fails Disponivel() is
// false.
std::unique_ptr<TTransporteMicrolife> CriaTransporteHidapi();

// The link a home recorder component opens when it is given none: hidapi's,
// or what the program was handed in its place (a test's scripted recorder).
// An empty factory goes back to hidapi.
using TFabricaTransporteMicrolife = std::function<std::unique_ptr<TTransporteMicrolife>()>;
void AjustaFabricaTransporteMicrolife(TFabricaTransporteMicrolife fabrica);
std::unique_ptr<TTransporteMicrolife> CriaTransporteMicrolife();
