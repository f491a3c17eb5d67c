#pragma once
// The DICOM verification ("Testar" of the settings dialog): whether a
// worklist or store server answers a C-ECHO. The DICOM layer implements the
// echo and the program hands it over at start; without it the dialog's two
// "Testar" buttons stay disabled.
#include <QObject>
#include <QString>
#include <memory>

class TEcoDicom {
public:
    virtual ~TEcoDicom() = default;
    // 0 when the server answered the verification, anything else when it
    // did not. Called off the main thread; returns within 'prazoMs'.
    virtual int EcoServidor(const QString& servidor, int porta, const QString& aeLocal, const QString& aeChamado,
                            int prazoMs) = 0;
};

void AjustaEcoDicom(std::shared_ptr<TEcoDicom> eco);
std::shared_ptr<TEcoDicom> PegaEcoDicom();

// One "Testar" button: the echo runs on a worker thread, so the dialog
// keeps painting; the answer comes back on this object's thread. An answer
// later than the deadline (plus a margin) counts as "off".
class TTesteEco : public QObject {
    Q_OBJECT
public:
    static constexpr int kPrazoMs = 8000;

    explicit TTesteEco(QObject* pai = nullptr);
    ~TTesteEco() override;

    // An echo is handed over and none of this button's is running.
    bool Disponivel() const;
    bool EmAndamento() const { return m_emAndamento; }

    // The group's texts as they stand in the dialog. An empty server or
    // port (or a port that is not a number) is "off" at once, without a
    // call. Otherwise the answer comes through Concluido.
    void Inicia(const QString& servidor, const QString& portaTexto, const QString& aeLocal,
                const QString& aeChamado);

    // Deadline handed to the echo (tests shorten it).
    int Prazo = kPrazoMs;

signals:
    void Concluido(bool ligado);

private:
    void Termina(quint64 rodada, bool ligado);


    bool m_emAndamento = false;
    quint64 m_rodada = 0;
};
