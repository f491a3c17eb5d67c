/*
 * Carries the recorder's reports through hidapi and chooses which link a component gets. The
 * threads share one atomic device pointer: Abre fills it, Fecha empties it, and each transfer
 * loads it once and fails when it is null. CriaTransporteMicrolife uses the stored factory if
 * there is one and otherwise falls back to hidapi.
 */
#include "recorders/microlife3ac1pctransporte.h"

#include "recorders/microlife3ac1pcprotocolo.h"

#include <hidapi/hidapi.h>

#include <atomic>

namespace {

class TTransporteHidapi : public TTransporteMicrolife {
public:
    TTransporteHidapi() : m_disponivel(hid_init() == 0) {}
    ~TTransporteHidapi() override { Fecha(); }

    bool Disponivel() const override { return m_disponivel; }

    bool Presente() override
    {
        if (!m_disponivel)
            return false;
        hid_device_info* lista = hid_enumerate(microlife::kFabricante, microlife::kProduto);
        const bool presente = lista != nullptr;
        // Only whether the list is empty matters; it is freed here because hidapi leaves that to
        // the caller.
        hid_free_enumeration(lista);
        return presente;
    }

    bool Abre() override
    {
        if (!m_disponivel)
            return false;
        // An earlier device is closed first, or its handle would be lost when the pointer is
        // overwritten.
        Fecha();
        m_dispositivo.store(hid_open(microlife::kFabricante, microlife::kProduto, nullptr));
        return m_dispositivo.load() != nullptr;
    }

    bool EnviaFeature(const QByteArray& relatorio) override
    {
        hid_device* d = m_dispositivo.load();
        return d && hid_send_feature_report(d, reinterpret_cast<const unsigned char*>(relatorio.constData()),
                                            size_t(relatorio.size())) >= 0;
    }

    int Escreve(const QByteArray& relatorio) override
    {
        hid_device* d = m_dispositivo.load();
        if (!d)
            return -1;
        return hid_write(d, reinterpret_cast<const unsigned char*>(relatorio.constData()), size_t(relatorio.size()));
    }

    QByteArray Le(int prazoMs, bool& erro) override
    {
        erro = false;
        hid_device* d = m_dispositivo.load();
        if (!d) {
            erro = true;
            return {};
        }
        unsigned char buffer[microlife::kTamanhoRelatorio] = {};
        const int n = hid_read_timeout(d, buffer, sizeof buffer, prazoMs);
        if (n < 0) {
            erro = true;
            return {};
        }
        // A time-out reads 0 bytes and gives an empty array with 'erro' still false, so silence
        // and failure stay distinct.
        return QByteArray(reinterpret_cast<const char*>(buffer), n);
    }

    // The component joins its read thread before it closes.
    void Fecha() override
    {
        // The exchange lets a single caller take the handle, so repeated closes, as from Abre and
        // the destructor, release it once.
        if (hid_device* d = m_dispositivo.exchange(nullptr))
            hid_close(d);
    }

private:
    bool m_disponivel;
    std::atomic<hid_device*> m_dispositivo{nullptr};
};

} // namespace

std::unique_ptr<TTransporteMicrolife> CriaTransporteHidapi() { return std::make_unique<TTransporteHidapi>(); }

namespace {
TFabricaTransporteMicrolife& Fabrica()
{
    static TFabricaTransporteMicrolife fabrica;
    return fabrica;
}
} // namespace

void AjustaFabricaTransporteMicrolife(TFabricaTransporteMicrolife fabrica) { Fabrica() = std::move(fabrica); }

std::unique_ptr<TTransporteMicrolife> CriaTransporteMicrolife()
{
    return Fabrica() ? Fabrica()() : CriaTransporteHidapi();
}
