#pragma once
// An exam protocol (table PROTOCOLOS): how long an ambulatory or home exam
// lasts, how much of its start is discarded, and the day periods into which
// its readings are grouped (PROTOCOLOSPERIODOS, owned).
#include "store/persistencia.h"

#include <QString>

class TProtocoloMRPA;
class TPeriodo;
class TPeriodoProtocolo;

class TProtocoloMRPAPersistente : public TObjetoPersistente {
public:
    explicit TProtocoloMRPAPersistente(TProtocoloMRPA* protocolo) : m_protocolo(protocolo) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;
    uint8_t PegaEstadoDosFilhos() const override;

private:
    void LeProtocolo(const db::TRegistro& r);
    void CarregaPeriodos(int id);
    void PoeCampos(db::TConsulta& q) const;
    TProtocoloMRPA* m_protocolo;
};

class TProtocoloMRPA : public TProtocoloMRPAPersistente {
public:
    TProtocoloMRPA() : TProtocoloMRPAPersistente(this) {}
    ~TProtocoloMRPA() override;
    TProtocoloMRPA(const TProtocoloMRPA&) = delete;
    TProtocoloMRPA& operator=(const TProtocoloMRPA&) = delete;

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    QString PegaObservacoes() const { return m_observacoes; }
    void AjustaObservacoes(const QString& v) { Muda(m_observacoes, v); }
    int PegaDuracao() const { return m_duracao; }
    void AjustaDuracao(int v) { Muda(m_duracao, v); }
    // Non-zero: hours; 0: days.
    int PegaTipoDuracao() const { return m_tipoDuracao; }
    void AjustaTipoDuracao(int v) { Muda(m_tipoDuracao, v); }
    int PegaDuracaoDescarte() const { return m_duracaoDescarte; }
    void AjustaDuracaoDescarte(int v) { Muda(m_duracaoDescarte, v); }
    // Non-zero: hours from the start; 0: days from midnight of the start day.
    int PegaTipoDuracaoDescarte() const { return m_tipoDuracaoDescarte; }
    void AjustaTipoDuracaoDescarte(int v) { Muda(m_tipoDuracaoDescarte, v); }
    int PegaGravador() const { return m_gravador; }
    void AjustaGravador(int v) { Muda(m_gravador, v); }
    // Exam kind served: 0 MAPA, 1 MRPA, 20 MAPA TR, 21 MAPA TC.
    int PegaTipo() const { return m_tipo; }
    void AjustaTipo(int v) { Muda(m_tipo, v); }
    bool PegaEfetuarDesenco() const { return m_efetuarDesenco; }
    void AjustaEfetuarDesenco(bool v) { Muda(m_efetuarDesenco, v); }
    bool PegaUnificarPeriodos() const { return m_unificarPeriodos; }
    void AjustaUnificarPeriodos(bool v) { Muda(m_unificarPeriodos, v); }

    // A new link to 'periodo' (a period of the library), made the current one.
    void AdicionaPeriodo(TPeriodo* periodo);
    // Moves the link to the removed tail; its row goes at the next save.
    void RemovePeriodo(TPeriodoProtocolo* periodoProtocolo);
    // Every link to the removed tail; the protocol's state is not touched.
    void LimpaPeriodos();
    // The link at 'posicao' (removed tail included; null past the end),
    // which becomes the current one.
    TPeriodoProtocolo* PegaPeriodo(int posicao);
    TPeriodoProtocolo* PegaPeriodoAtual() const { return m_periodoAtual; }
    const TColecaoDeObjetosPersistentes& PegaPeriodos() const { return m_periodos; }
    // Puts the links back as a return point holds them (live ones, then the
    // removed tail); links held now that it does not name are freed.
    void RestauraPeriodos(const QList<TObjetoPersistente*>& ligacoes, int removidas, TPeriodoProtocolo* atual);

    TDateTime CalculaFimExame(TDateTime inicio) const;
    TDateTime CalculaFimDescarte(TDateTime inicio) const;

private:
    friend class TProtocoloMRPAPersistente;
    // Frees every link, removed ones too.
    void LiberaPeriodos();

    QString m_nome;
    QString m_observacoes;
    int m_duracao = 0;
    int m_tipoDuracao = 0;
    int m_duracaoDescarte = 0;
    int m_tipoDuracaoDescarte = 0;
    int m_gravador = 0;
    int m_tipo = 0;
    bool m_efetuarDesenco = false;
    bool m_unificarPeriodos = false;
    TColecaoDeObjetosPersistentes m_periodos;
    TPeriodoProtocolo* m_periodoAtual = nullptr;
};
