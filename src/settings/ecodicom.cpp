#include "settings/ecodicom.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrentRun>
#include <mutex>

namespace {
std::mutex g_trava;
std::shared_ptr<TEcoDicom> g_eco;

// Time allowed beyond the deadline for the echo's own return.
constexpr int kFolgaMs = 2000;
} // namespace

void AjustaEcoDicom(std::shared_ptr<TEcoDicom> eco)
{
    std::lock_guard<std::mutex> t(g_trava);
    g_eco = std::move(eco);
}

std::shared_ptr<TEcoDicom> PegaEcoDicom()
{
    std::lock_guard<std::mutex> t(g_trava);
    return g_eco;
}

TTesteEco::TTesteEco(QObject* pai) : QObject(pai) {}

TTesteEco::~TTesteEco() = default;

bool TTesteEco::Disponivel() const { return PegaEcoDicom() != nullptr && !m_emAndamento; }

void TTesteEco::Inicia(const QString& servidor, const QString& portaTexto, const QString& aeLocal,
                       const QString& aeChamado)
{
    if (m_emAndamento)
        return;
    const quint64 rodada = ++m_rodada;
    bool ok = false;
    const int porta = portaTexto.trimmed().toInt(&ok);
    const std::shared_ptr<TEcoDicom> eco = PegaEcoDicom();
    if (servidor.trimmed().isEmpty() || portaTexto.trimmed().isEmpty() || !ok || !eco) {
        Termina(rodada, false);
        return;
    }
    m_emAndamento = true;
    // The worker holds only copies; the watcher goes with this object, so
    // an answer after the dialog is gone reaches nobody.
    const int prazo = Prazo;
    auto* vigia = new QFutureWatcher<int>(this);
    connect(vigia, &QFutureWatcher<int>::finished, this, [this, vigia, rodada] {
        Termina(rodada, vigia->result() == 0);
        vigia->deleteLater();
    });
    vigia->setFuture(QtConcurrent::run([eco, servidor, porta, aeLocal, aeChamado, prazo] {
        try {
            return eco->EcoServidor(servidor, porta, aeLocal, aeChamado, prazo);
        } catch (...) {
            return -1;
        }
    }));
    // A late answer is not waited for.
    QTimer::singleShot(prazo + kFolgaMs, this, [this, rodada] { Termina(rodada, false); });
}

void TTesteEco::Termina(quint64 rodada, bool ligado)
{
    // Only the first answer of the latest test counts.
    if (rodada != m_rodada)
        return;
    m_emAndamento = false;
    ++m_rodada;
    emit Concluido(ligado);
}
