#pragma once
// The exam workflow's side of the integration: how the exam controller
// hands a report or a status to the main window's integration component,
// and how an order from the ordering application reaches the patients and
// exams controller. The main window owns the component; the wiring made
// at start (TIntegradorFluxo) binds both directions to it.
#include "exchange/integradoreventos.h"

#include <QByteArray>
#include <QString>

// What the exam controller writes into an outgoing document.
struct TEnvioIntegrador {
    QString ipServidor;
    int portaServidor = 0;
    QString nome;
    int pacientId = 0;
    int accessionNumber = 0;
    int tipoExame = -1;
};

// The outgoing side as the exam controller reaches it.
class TSaidaIntegrador {
public:
    virtual ~TSaidaIntegrador() = default;
    virtual void EnviaLaudo(const TEnvioIntegrador& envio, const QByteArray& laudo) = 0;
    virtual void EnviaStatus(const TEnvioIntegrador& envio, int status) = 0;
};

// The one the exam controller uses (null: nothing is sent).
void RegistraSaidaIntegrador(TSaidaIntegrador* saida);
TSaidaIntegrador* SaidaIntegrador();

// Both directions over the main window's component: the documents go out
// through it (with its pending marker set), and its orders create the
// patient and exam. Registered while it lives.
class TIntegradorFluxo : public TSaidaIntegrador, public TReceptorIntegrador {
public:
    explicit TIntegradorFluxo(TEventosIntegrador& eventos);
    ~TIntegradorFluxo() override;
    TIntegradorFluxo(const TIntegradorFluxo&) = delete;
    TIntegradorFluxo& operator=(const TIntegradorFluxo&) = delete;

    void EnviaLaudo(const TEnvioIntegrador& envio, const QByteArray& laudo) override;
    void EnviaStatus(const TEnvioIntegrador& envio, int status) override;
    bool ConferePedidoDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento, int prontuario,
                                   int tipoExame) override;
    bool CriaPacienteExameDoIntegrador(const QString& nome, const QString& sexo, TDateTime nascimento,
                                       int prontuario, int idIntegrador, int tipoExame,
                                       const std::function<bool()>& aceito) override;

private:
    void Prepara(const TEnvioIntegrador& envio, int tipoEnvio);
    TEventosIntegrador& m_eventos;
};
